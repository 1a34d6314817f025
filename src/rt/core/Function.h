#pragma once
// Function values. A function has identity (the same Function object is the
// same listener, callback or key) and knows how many parameters it declares.
//
//   rt::fn(lambda)              a new function (identity: the returned pointer)
//   rt::method(obj, &C::m)      a method bound to obj; binding the same method of
//                               the same object again gives the same Function.
//                               It holds obj weakly: calling it after obj died
//                               does nothing and answers undefined, and
//                               ownerGone() tells that it is dead (dispatchers
//                               drop such listeners).
//   rt::function(&freeFn)       a free function; the same pointer gives the same Function
//
// Arguments are converted from Values to the C++ parameter types: Value,
// const Value&, bool, int, double, std::string, std::shared_ptr<T> and T& for
// runtime classes. Missing arguments are undefined; extra ones are ignored.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>

#include "Value.h"

namespace rt {

class Function : public ScriptObject {
public:
    using Impl = std::function<Value(const Args&)>;
    Function(Impl impl, int length) : impl_(std::move(impl)), length_(length) {}

    std::string className() const override { return "Function"; }
    std::string toString() const override { return "function Function() {}"; }

    Value call(const Args& args = {}) const { return impl_ ? impl_(args) : Value(); }
    int length() const { return length_; }

    // The object this function works for (a bound method's object, or any
    // owner set on a lambda that captures it weakly). Once the owner has died
    // the function is dead: ownerGone() answers true and listener lists that
    // meet it let it go. A function without an owner never dies this way.
    void setOwner(std::weak_ptr<const void> owner) {
        owner_ = std::move(owner);
        owned_ = true;
    }
    bool ownerGone() const { return owned_ && owner_.expired(); }
    // Whether `owner` (any pointer to the object, of any of its bases) is this
    // function's owner, alive or not.
    bool ownedBy(const std::weak_ptr<const void>& owner) const {
        return owned_ && !owner_.owner_before(owner) && !owner.owner_before(owner_);
    }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;

private:
    Impl impl_;
    int length_;
    std::weak_ptr<const void> owner_;
    bool owned_ = false;
};
using FunctionPtr = std::shared_ptr<Function>;

namespace detail {

template <class T>
struct ArgConv {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    static decltype(auto) get(const Value& v) {
        if constexpr (std::is_same_v<D, Value>) {
            return v;
        } else if constexpr (std::is_same_v<D, bool>) {
            return v.toBoolean();
        } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
            return static_cast<D>(v.toInt32());
        } else if constexpr (std::is_integral_v<D>) {
            return static_cast<D>(v.toUint32());
        } else if constexpr (std::is_floating_point_v<D>) {
            return static_cast<D>(v.toNumber());
        } else if constexpr (std::is_same_v<D, std::string>) {
            return v.isNullish() ? std::string() : v.toString();
        } else if constexpr (std::is_base_of_v<ScriptObject, D>) {
            auto p = v.as<D>();
            if (!p) throw TypeError("argument is not a " + std::string(typeid(D).name()), 1034);
            return static_cast<T>(*p);
        } else {
            return SharedConv<D>::get(v);
        }
    }
    template <class S>
    struct SharedConv;
    template <class S>
    struct SharedConv<std::shared_ptr<S>> {
        static std::shared_ptr<S> get(const Value& v) { return v.as<S>(); }
    };
};

template <class R>
Value toValue(R&& r) {
    return Value(std::forward<R>(r));
}

template <class... A, class F, size_t... I>
Value invokeWith(F& f, const Args& args, std::index_sequence<I...>) {
    static const Value undef;
    using R = std::invoke_result_t<F&, A...>;
    if constexpr (std::is_void_v<R>) {
        f(ArgConv<A>::get(I < args.size() ? args[I] : undef)...);
        return Value();
    } else {
        return toValue(f(ArgConv<A>::get(I < args.size() ? args[I] : undef)...));
    }
}

template <class F>
struct LambdaTraits : LambdaTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct LambdaTraits<R (C::*)(A...) const> {
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct LambdaTraits<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
};

template <class... A>
struct TakesArgList : std::false_type {};
template <class A>
struct TakesArgList<A> : std::is_same<std::remove_cvref_t<A>, Args> {};

template <class F, class... A>
FunctionPtr makeFromLambda(F f, std::tuple<A...>*) {
    constexpr int n = sizeof...(A);
    if constexpr (TakesArgList<A...>::value) {
        return std::make_shared<Function>([f = std::move(f)](const Args& a) mutable -> Value {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, const Args&>>) {
                f(a);
                return Value();
            } else {
                return Value(f(a));
            }
        }, 0);
    } else {
        return std::make_shared<Function>([f = std::move(f)](const Args& a) mutable {
            return invokeWith<A...>(f, a, std::index_sequence_for<A...>{});
        }, n);
    }
}

template <class M>
std::string methodKey(M m) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &m, sizeof(M));
    return key;
}

}  // namespace detail

// A new function from a lambda or any callable. A callable taking `const rt::Args&`
// receives the whole argument list (and declares 0 parameters).
template <class F>
FunctionPtr fn(F f) {
    using Tup = typename detail::LambdaTraits<std::decay_t<F>>::Args;
    return detail::makeFromLambda(std::move(f), static_cast<Tup*>(nullptr));
}

// A method bound to an object (held weakly), with a stable identity per (object, method).
template <class C, class R, class... A>
FunctionPtr method(const std::shared_ptr<C>& obj, R (C::*m)(A...)) {
    static_assert(std::is_base_of_v<ScriptObject, C>, "bound methods need a runtime object");
    const std::string key = detail::methodKey(m);
    if (auto cached = obj->cachedMethod(key)) return cached;
    std::weak_ptr<C> weak = obj;
    auto f = [weak, m](A... a) -> R {
        if (auto self = weak.lock()) return ((*self).*m)(std::forward<A>(a)...);
        if constexpr (!std::is_void_v<R>) return R{};
    };
    auto made = detail::makeFromLambda(std::move(f), static_cast<std::tuple<A...>*>(nullptr));
    made->setOwner(obj);
    obj->cacheMethod(key, made);
    return made;
}


// Binds a method of `self` from inside the class.
#define RT_METHOD(Cls, name) ::rt::method(std::static_pointer_cast<Cls>(this->shared_from_this()), &Cls::name)

// A free (or static member) function with a stable identity per pointer.
template <class R, class... A>
FunctionPtr function(R (*f)(A...)) {
    static std::mutex mu;
    static std::map<void*, FunctionPtr> cache;
    std::lock_guard<std::mutex> lock(mu);
    auto& slot = cache[reinterpret_cast<void*>(f)];
    if (!slot) slot = detail::makeFromLambda([f](A... a) -> R { return f(std::forward<A>(a)...); },
                                             static_cast<std::tuple<A...>*>(nullptr));
    return slot;
}

// Calls a function value with an array's elements as arguments (the game's
// "...Params" convention); null or undefined params give no arguments.
Value applyParams(const Value& func, const Value& params);

}  // namespace rt

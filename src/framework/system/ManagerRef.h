#pragma once
// A controller's reference to one of the three managers.
//
// The managers own the controllers (the registry) and the controllers point
// back at the managers; holding the back reference weakly keeps that pair from
// forming a cycle. Reading it through -> after deleteMe() cleared it, or after
// the manager is gone, fails the way a null reference does in game code: with
// a TypeError, which the runtime's dispatch logs.
#include <cstddef>
#include <memory>

#include "rt/core/Errors.h"

namespace marbek {

template <class T>
class ManagerRef {
public:
    ManagerRef() = default;
    ManagerRef(std::nullptr_t) {}
    ManagerRef(const std::shared_ptr<T>& p) : p_(p) {}

    ManagerRef& operator=(std::nullptr_t) {
        p_.reset();
        return *this;
    }
    ManagerRef& operator=(const std::shared_ptr<T>& p) {
        p_ = p;
        return *this;
    }

    std::shared_ptr<T> get() const { return p_.lock(); }
    operator std::shared_ptr<T>() const { return p_.lock(); }
    explicit operator bool() const { return !p_.expired(); }

    std::shared_ptr<T> operator->() const {
        auto p = p_.lock();
        if (!p) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
        return p;
    }

private:
    std::weak_ptr<T> p_;
};

}  // namespace marbek

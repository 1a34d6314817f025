/*
 * Implements the native-extension interface on top of two long-lived tables: a mutex-guarded
 * registry from extension id to initializer and finalizer, and a handle table from numeric context
 * id to a weak pointer to the context. createContextImpl runs the extension initializer once per
 * registration, then each context initializer, and callNative and disposeContextImpl drive the
 * context afterwards. Every native call runs inside a thread-local stack of CallScopes; an
 * FREObject is the address of a Value held by a scope, and each accessor validates it by searching
 * the scopes from the innermost outward. Status events are queued under the context's mutex and
 * handed to the loop one task per event.
 */
#include "rt/extension/NativeExtension.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>

#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/display/BitmapData.h"
#include "rt/files/ByteArray.h"
#include "rt/extension/ExtensionContext.h"
#include "rt/extension/NativeExtensionInternal.h"
#include "rt/system/ClassRegistry.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

using rt::Value;

namespace {

// ------------------------------------------------------------------ registry

struct Extension {
    FREInitializer initializer = nullptr;
    FREFinalizer finalizer = nullptr;
    // Set before the initializer runs, under the registry lock, so the initializer runs at most
    // once per registration.
    bool initialized = false;
    // Filled in only after the extension initializer returns; it is passed to every context
    // initializer and to the extension finalizer.
    void* extData = nullptr;
    FREContextInitializer contextInitializer = nullptr;
    FREContextFinalizer contextFinalizer = nullptr;
};

// The registry and the handle table are never destroyed: contexts held by
// singletons are released during the program's exit, after statics of this
// file would be gone, and must still find them.
std::mutex gRegistryMutex;
std::map<std::string, Extension>& registry() {
    static auto* r = new std::map<std::string, Extension>();
    return *r;
}

std::mutex gHandlesMutex;
// Pre-incremented when a context is made, so the first id is 1 and 0 is never issued: a null
// FREContext finds no entry.
std::atomic<uint64_t> gNextHandle{0};
std::map<uint64_t, std::weak_ptr<rt::detail::ExtensionContextImpl>>& handles() {
    static auto* h = new std::map<uint64_t, std::weak_ptr<rt::detail::ExtensionContextImpl>>();
    return *h;
}

// The id itself travels in the pointer; fromHandle reverses the same casts to get the id back.
FREContext toHandle(uint64_t id) { return reinterpret_cast<FREContext>(static_cast<uintptr_t>(id)); }

// Null for an id never issued, one erased by disposal, or one whose context object is already
// destroyed (the weak lock fails). The lock covers only the lookup.
std::shared_ptr<rt::detail::ExtensionContextImpl> fromHandle(FREContext ctx) {
    std::lock_guard<std::mutex> lock(gHandlesMutex);
    auto it = handles().find(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ctx)));
    return it == handles().end() ? nullptr : it->second.lock();
}

// ------------------------------------------------------------------ call scopes

// The values a native call may see. FREObjects point into `values`, which
// never moves its elements (a deque only grows at the end).
struct CallScope {
    std::deque<Value> values;
    CallScope* previous;
    CallScope();
    ~CallScope();
    // A deque's push_back leaves references to earlier elements valid, so FREObjects already
    // handed out keep pointing at their values.
    FREObject hold(Value v) {
        values.push_back(std::move(v));
        return reinterpret_cast<FREObject>(&values.back());
    }
    // A linear scan comparing the address against each held value, so a pointer from another scope
    // or a stale one is rejected without being dereferenced.
    bool owns(FREObject o) const {
        for (const Value& v : values)
            if (reinterpret_cast<const Value*>(o) == &v) return true;
        return false;
    }
};

// The innermost scope of this thread; null means no native call is running here, which the
// accessors report as FRE_WRONG_THREAD.
thread_local CallScope* tScope = nullptr;

// Construction pushes onto the thread's stack and destruction pops it; scopes are locals, so they
// end in reverse order and the stack stays consistent.
CallScope::CallScope() : previous(tScope) { tScope = this; }
CallScope::~CallScope() { tScope = previous; }

// The value of an FREObject of the current call (searching enclosing calls too).
FREResult valueOf(FREObject o, const Value** out) {
    // The thread check comes first, so a null object off the runtime's thread reports
    // FRE_WRONG_THREAD, not FRE_INVALID_OBJECT.
    if (!tScope) return FRE_WRONG_THREAD;
    if (!o) return FRE_INVALID_OBJECT;
    // Enclosing scopes count too, so a value from an outer native call stays usable when script
    // calls back into native code.
    for (CallScope* s = tScope; s; s = s->previous)
        if (s->owns(o)) {
            *out = reinterpret_cast<const Value*>(o);
            return FRE_OK;
        }
    return FRE_INVALID_OBJECT;
}

// New values always land in the innermost scope and live until that scope ends.
FREResult make(Value v, FREObject* out) {
    if (!tScope) return FRE_WRONG_THREAD;
    if (!out) return FRE_INVALID_ARGUMENT;
    *out = tScope->hold(std::move(v));
    return FRE_OK;
}

// A null text becomes the empty string; otherwise bytes are read up to the first NUL.
std::string text(const uint8_t* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// The exception text becomes a string value in the current scope; the out parameter is optional,
// and the result is FRE_SCRIPT_ERROR either way.
FREResult caught(const std::exception& e, FREObject* thrownException) {
    if (thrownException && tScope) *thrownException = tScope->hold(Value(std::string(e.what())));
    return FRE_SCRIPT_ERROR;
}

// Each task takes at most one event. A destroyed or disposed context, or an empty queue, ends it
// quietly. The event is popped under the lock but dispatched after it is released, so listeners
// may queue further events. If the owner is gone, the popped event is dropped.
void deliverOne(const std::weak_ptr<rt::detail::ExtensionContextImpl>& weak) {
    auto impl = weak.lock();
    if (!impl) return;
    std::pair<std::string, std::string> ev;
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (impl->disposed || impl->queue.empty()) return;
        ev = std::move(impl->queue.front());
        impl->queue.pop_front();
    }
    if (auto owner = impl->owner.lock())
        owner->dispatchEvent(std::make_shared<rt::StatusEvent>(rt::StatusEvent::STATUS, false, false, ev.first, ev.second));
}

}  // namespace

// ------------------------------------------------------------------ registry API

namespace rt {

// The stored entry starts uninitialized; its initializer runs only when the first context of the
// id is created.
bool registerNativeExtension(const std::string& extensionID, FREInitializer initializer, FREFinalizer finalizer) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    if (registry().count(extensionID)) {
        logError("Native extension \"" + extensionID + "\" is registered already; the first registration stays");
        return false;
    }
    Extension e;
    e.initializer = initializer;
    e.finalizer = finalizer;
    registry()[extensionID] = e;
    return true;
}

void unregisterNativeExtension(const std::string& extensionID) {
    // The entry is copied out and erased under the lock, and the finalizer runs after the lock is
    // released. A finalizer that calls back into the registry therefore does not block on the
    // non-recursive mutex.
    Extension e;
    {
        std::lock_guard<std::mutex> lock(gRegistryMutex);
        auto it = registry().find(extensionID);
        if (it == registry().end()) return;
        e = it->second;
        registry().erase(it);
    }
    if (e.initialized && e.finalizer) e.finalizer(e.extData);
}

bool hasNativeExtension(const std::string& extensionID) {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    return registry().count(extensionID) > 0;
}

void shutdownNativeExtensions() {
    // Contexts first, while every native side and its state still live: a
    // context still held by some static of the game would otherwise run its
    // finalizer during static destruction, against native state already gone.
    std::vector<std::shared_ptr<detail::ExtensionContextImpl>> live;
    {
        std::lock_guard<std::mutex> lock(gHandlesMutex);
        // Strong references are gathered under the lock, and disposal happens after it is
        // released, because disposeContextImpl takes gHandlesMutex itself to erase the handle.
        for (auto& [handle, weak] : handles())
            if (auto impl = weak.lock()) live.push_back(std::move(impl));
    }
    for (auto& impl : live) detail::disposeContextImpl(*impl);
    std::map<std::string, Extension> all;
    {
        std::lock_guard<std::mutex> lock(gRegistryMutex);
        // Swapping empties the registry in one locked step; the finalizers then run unlocked on
        // the local copy.
        all.swap(registry());
    }
    for (auto& [id, e] : all)
        if (e.initialized && e.finalizer) e.finalizer(e.extData);
}

namespace detail {

std::shared_ptr<ExtensionContextImpl> createContextImpl(const std::string& extensionID, const Value& contextType) {
    FREContextInitializer init = nullptr;
    FREContextFinalizer fin = nullptr;
    void* extData = nullptr;
    {
        std::unique_lock<std::mutex> lock(gRegistryMutex);
        auto it = registry().find(extensionID);
        if (it == registry().end()) return nullptr;
        Extension& e = it->second;
        if (!e.initialized) {
            e.initialized = true;
            FREInitializer initializer = e.initializer;
            // Unlocked while the extension initializer runs, so it may call registry functions.
            lock.unlock();
            void* data = nullptr;
            FREContextInitializer ci = nullptr;
            FREContextFinalizer cf = nullptr;
            if (initializer) initializer(&data, &ci, &cf);
            lock.lock();
            // Looked up again because the entry may have been unregistered while unlocked, which
            // invalidates the old iterator. A vanished entry yields null.
            it = registry().find(extensionID);
            if (it == registry().end()) return nullptr;
            it->second.extData = data;
            it->second.contextInitializer = ci;
            it->second.contextFinalizer = cf;
        }
        init = it->second.contextInitializer;
        fin = it->second.contextFinalizer;
        extData = it->second.extData;
    }
    auto impl = std::make_shared<ExtensionContextImpl>();
    // The atomic increment keeps ids unique across threads.
    impl->handle = ++gNextHandle;
    impl->extensionID = extensionID;
    impl->finalizer = fin;
    {
        std::lock_guard<std::mutex> lock(gHandlesMutex);
        // Entered before the context initializer runs, so calls such as FRESetContextNativeData
        // with this ctx find it.
        handles()[impl->handle] = impl;
    }
    if (init) {
        // The scope lets the context initializer use the value functions on this thread rather
        // than getting FRE_WRONG_THREAD.
        CallScope scope;
        uint32_t count = 0;
        const FRENamedFunction* table = nullptr;
        // A null context type travels as a null text.
        const std::string type = contextType.isNullish() ? std::string() : contextType.toString();
        init(extData, contextType.isNullish() ? nullptr : reinterpret_cast<const uint8_t*>(type.c_str()),
             toHandle(impl->handle), &count, &table);
        // Entries with a null name or function are skipped. With a duplicate name, emplace keeps
        // the first entry.
        for (uint32_t i = 0; table && i < count; ++i)
            if (table[i].name && table[i].function)
                impl->functions.emplace(text(table[i].name), std::make_pair(table[i].function, table[i].functionData));
    }
    return impl;
}

Value callNative(ExtensionContextImpl& impl, const std::string& name, const Args& args) {
    auto it = impl.functions.find(name);
    if (it == impl.functions.end())
        throw ArgumentError("Error #3500: The extension context does not have a method with the name " + name + ".", 3500);
    // The arguments are copied into a fresh scope. A result is accepted if it lies in this scope
    // or an enclosing one, and it is copied out before the scope ends and frees it.
    CallScope scope;
    std::vector<FREObject> argv;
    argv.reserve(args.size());
    for (const Value& a : args) argv.push_back(scope.hold(a));
    FREObject result = it->second.first(toHandle(impl.handle), it->second.second, static_cast<uint32_t>(argv.size()),
                                        argv.empty() ? nullptr : argv.data());
    // A null answer means undefined.
    if (!result) return Value();
    const Value* v = nullptr;
    if (valueOf(result, &v) != FRE_OK) {
        logError("Native function \"" + name + "\" of \"" + impl.extensionID + "\" answered an object that is not valid");
        return Value();
    }
    return *v;
}

// Marking disposed and clearing the queue under the context mutex makes a second call a no-op;
// delivery tasks already posted find the context disposed and deliver nothing. The finalizer runs
// with the handle still in the table, so it may read the context's native data. The handle is
// erased only afterwards.
void disposeContextImpl(ExtensionContextImpl& impl) {
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        if (impl.disposed) return;
        impl.disposed = true;
        impl.queue.clear();
    }
    if (impl.finalizer) {
        CallScope scope;
        impl.finalizer(toHandle(impl.handle));
    }
    std::lock_guard<std::mutex> lock(gHandlesMutex);
    handles().erase(impl.handle);
}

}  // namespace detail
}  // namespace rt

// ------------------------------------------------------------------ values

FREResult FREGetObjectType(FREObject object, FREObjectType* objectType) {
    // Order matters: ByteArray and BitmapData are tested before the array and generic-object
    // cases. No branch here answers FRE_TYPE_VECTOR.
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!objectType) return FRE_INVALID_ARGUMENT;
    if (v->isNullish()) *objectType = FRE_TYPE_NULL;
    else if (v->isBool()) *objectType = FRE_TYPE_BOOLEAN;
    else if (v->isNumber()) *objectType = FRE_TYPE_NUMBER;
    else if (v->isString()) *objectType = FRE_TYPE_STRING;
    else if (v->as<rt::ByteArray>()) *objectType = FRE_TYPE_BYTEARRAY;
    else if (v->as<rt::BitmapData>()) *objectType = FRE_TYPE_BITMAPDATA;
    else if (v->isArray()) *objectType = FRE_TYPE_ARRAY;
    else *objectType = FRE_TYPE_OBJECT;
    return FRE_OK;
}

// The pointer and length refer to the held string's own storage, which lasts as long as the
// value's scope. The length excludes the terminating NUL.
FREResult FREGetObjectAsUTF8(FREObject object, uint32_t* length, const uint8_t** value) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!length || !value) return FRE_INVALID_ARGUMENT;
    if (!v->isString()) return FRE_TYPE_MISMATCH;
    *length = static_cast<uint32_t>(v->stringValue().size());
    *value = reinterpret_cast<const uint8_t*>(v->stringValue().c_str());
    return FRE_OK;
}

FREResult FREGetObjectAsUint32(FREObject object, uint32_t* value) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!value) return FRE_INVALID_ARGUMENT;
    if (!v->isNumber()) return FRE_TYPE_MISMATCH;
    const double d = v->toNumber();
    // The negated range test also rejects NaN. For example, 3.5 fails the floor test, -1 fails the
    // range, and 4294967295 passes.
    if (!(d >= 0 && d <= 4294967295.0) || d != std::floor(d)) return FRE_TYPE_MISMATCH;
    *value = static_cast<uint32_t>(d);
    return FRE_OK;
}

FREResult FREGetObjectAsInt32(FREObject object, int32_t* value) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!value) return FRE_INVALID_ARGUMENT;
    if (!v->isNumber()) return FRE_TYPE_MISMATCH;
    const double d = v->toNumber();
    // Same shape as the unsigned case: NaN, fractions such as -2.5, and values past
    // -2147483648..2147483647 give FRE_TYPE_MISMATCH.
    if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::floor(d)) return FRE_TYPE_MISMATCH;
    *value = static_cast<int32_t>(d);
    return FRE_OK;
}

FREResult FREGetObjectAsDouble(FREObject object, double* value) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!value) return FRE_INVALID_ARGUMENT;
    if (!v->isNumber()) return FRE_TYPE_MISMATCH;
    *value = v->toNumber();
    return FRE_OK;
}

FREResult FREGetObjectAsBool(FREObject object, uint32_t* value) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!value) return FRE_INVALID_ARGUMENT;
    if (!v->isBool()) return FRE_TYPE_MISMATCH;
    *value = v->boolValue() ? 1 : 0;
    return FRE_OK;
}

// Any nonzero input is true; for example, 2 gives true.
FREResult FRENewObjectFromBool(uint32_t value, FREObject* object) { return make(Value(value != 0), object); }
FREResult FRENewObjectFromInt32(int32_t value, FREObject* object) { return make(Value(value), object); }
FREResult FRENewObjectFromUint32(uint32_t value, FREObject* object) { return make(Value(value), object); }
FREResult FRENewObjectFromDouble(double value, FREObject* object) { return make(Value(value), object); }

FREResult FRENewObjectFromUTF8(uint32_t length, const uint8_t* value, FREObject* object) {
    // A null pointer with length 0 makes the empty string; a null pointer with a positive length
    // is refused.
    if (!value && length) return FRE_INVALID_ARGUMENT;
    return make(Value(std::string(reinterpret_cast<const char*>(value), length)), object);
}

FREResult FRENewObject(const uint8_t* className, uint32_t argc, FREObject argv[], FREObject* object,
                       FREObject* thrownException) {
    // Each argument is validated before anything is built, and the first invalid one's error is
    // returned. "Object" and "Array" are built directly. An Array with a single numeric argument
    // takes it as a length: [5] gives five holes, while [5, 6] gives two elements. Other names go
    // through getDefinitionByName; a ReferenceError maps to FRE_NO_SUCH_NAME, and any other
    // exception maps to a script error.
    if (!tScope) return FRE_WRONG_THREAD;
    if (!className || !object) return FRE_INVALID_ARGUMENT;
    rt::Args args;
    for (uint32_t i = 0; i < argc; ++i) {
        const Value* v;
        if (FREResult r = valueOf(argv[i], &v); r != FRE_OK) return r;
        args.push_back(*v);
    }
    const std::string name = text(className);
    if (name == "Object") return make(Value(rt::Object::make()), object);
    if (name == "Array") {
        auto arr = rt::Array::make();
        if (args.size() == 1 && args[0].isNumber()) arr->setLength(static_cast<size_t>(args[0].toUint32()));
        else for (auto& a : args) arr->push(a);
        return make(Value(arr), object);
    }
    try {
        return make(rt::getDefinitionByName(name)->construct(args), object);
    } catch (const rt::ReferenceError&) {
        return FRE_NO_SUCH_NAME;
    } catch (const std::exception& e) {
        return caught(e, thrownException);
    }
}

// ------------------------------------------------------------------ objects and arrays

FREResult FREGetObjectProperty(FREObject object, const uint8_t* propertyName, FREObject* propertyValue,
                               FREObject* thrownException) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!propertyName || !propertyValue) return FRE_INVALID_ARGUMENT;
    // Primitives have no properties here and answer FRE_TYPE_MISMATCH; an exception thrown while
    // reading becomes a script error.
    if (!v->isObject()) return FRE_TYPE_MISMATCH;
    try {
        return make(v->get(text(propertyName)), propertyValue);
    } catch (const std::exception& e) {
        return caught(e, thrownException);
    }
}

FREResult FRESetObjectProperty(FREObject object, const uint8_t* propertyName, FREObject propertyValue,
                               FREObject* thrownException) {
    const Value *v, *pv;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    // Both objects are validated before the name, so an invalid value is reported even when the
    // name is null.
    if (FREResult r = valueOf(propertyValue, &pv); r != FRE_OK) return r;
    if (!propertyName) return FRE_INVALID_ARGUMENT;
    if (!v->isObject()) return FRE_TYPE_MISMATCH;
    try {
        v->set(text(propertyName), *pv);
        return FRE_OK;
    } catch (const rt::ReferenceError&) {
        return FRE_NO_SUCH_NAME;
    } catch (const std::exception& e) {
        return caught(e, thrownException);
    }
}

FREResult FRECallObjectMethod(FREObject object, const uint8_t* methodName, uint32_t argc, FREObject argv[],
                              FREObject* result, FREObject* thrownException) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!methodName) return FRE_INVALID_ARGUMENT;
    Value fn = v->get(text(methodName));
    // A missing or non-function member answers FRE_NO_SUCH_NAME. A null result pointer discards
    // the return value but still reports FRE_OK.
    if (!fn.isFunction()) return FRE_NO_SUCH_NAME;
    rt::Args args;
    for (uint32_t i = 0; i < argc; ++i) {
        const Value* a;
        if (FREResult r = valueOf(argv[i], &a); r != FRE_OK) return r;
        args.push_back(*a);
    }
    try {
        Value out = fn.call(args);
        return result ? make(std::move(out), result) : FRE_OK;
    } catch (const std::exception& e) {
        return caught(e, thrownException);
    }
}

FREResult FREGetArrayLength(FREObject arrayOrVector, uint32_t* length) {
    const Value* v;
    if (FREResult r = valueOf(arrayOrVector, &v); r != FRE_OK) return r;
    if (!length) return FRE_INVALID_ARGUMENT;
    auto arr = v->asArray();
    if (!arr) return FRE_TYPE_MISMATCH;
    *length = static_cast<uint32_t>(arr->length());
    return FRE_OK;
}

FREResult FRESetArrayLength(FREObject arrayOrVector, uint32_t length) {
    const Value* v;
    if (FREResult r = valueOf(arrayOrVector, &v); r != FRE_OK) return r;
    auto arr = v->asArray();
    if (!arr) return FRE_TYPE_MISMATCH;
    // Lengths above 1<<24 (16777216) are refused as FRE_INSUFFICIENT_MEMORY before any slots are
    // made.
    if (length > (1u << 24)) return FRE_INSUFFICIENT_MEMORY;
    arr->setLength(length);
    return FRE_OK;
}

FREResult FREGetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject* value) {
    const Value* v;
    if (FREResult r = valueOf(arrayOrVector, &v); r != FRE_OK) return r;
    auto arr = v->asArray();
    if (!arr) return FRE_TYPE_MISMATCH;
    // An index at or past the length is an error rather than undefined; for length 3, index 3
    // gives FRE_INVALID_ARGUMENT.
    if (index >= arr->length()) return FRE_INVALID_ARGUMENT;
    return make(arr->getIndex(index), value);
}

FREResult FRESetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject value) {
    const Value *v, *e;
    if (FREResult r = valueOf(arrayOrVector, &v); r != FRE_OK) return r;
    if (FREResult r = valueOf(value, &e); r != FRE_OK) return r;
    auto arr = v->asArray();
    if (!arr) return FRE_TYPE_MISMATCH;
    // Writing past the end grows the array, but by at most 1<<20 beyond its length. For length 10,
    // index 1048586 is accepted and 1048587 is refused.
    if (index > arr->length() + (1u << 20)) return FRE_INSUFFICIENT_MEMORY;
    arr->setIndex(index, *e);
    return FRE_OK;
}

// ------------------------------------------------------------------ bytes and pixels

FREResult FREAcquireByteArray(FREObject object, FREByteArray* byteArrayToSet) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!byteArrayToSet) return FRE_INVALID_ARGUMENT;
    auto ba = v->as<rt::ByteArray>();
    if (!ba) return FRE_TYPE_MISMATCH;
    byteArrayToSet->length = ba->length();
    // The descriptor points straight into the ByteArray's storage. The release call below only
    // rechecks the type.
    byteArrayToSet->bytes = ba->mutableBytes().data();
    return FRE_OK;
}

FREResult FREReleaseByteArray(FREObject object) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    return v->as<rt::ByteArray>() ? FRE_OK : FRE_TYPE_MISMATCH;
}

FREResult FREAcquireBitmapData2(FREObject object, FREBitmapData2* d) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    if (!d) return FRE_INVALID_ARGUMENT;
    auto bmp = v->as<rt::BitmapData>();
    if (!bmp) return FRE_TYPE_MISMATCH;
    // Reading a disposed bitmap throws rt::Error, which is answered as FRE_INVALID_OBJECT before
    // any other field is filled.
    try {
        d->width = static_cast<uint32_t>(bmp->width());
        d->height = static_cast<uint32_t>(bmp->height());
        d->bits32 = bmp->data();
    } catch (const rt::Error&) {
        return FRE_INVALID_OBJECT;  // disposed
    }
    d->hasAlpha = bmp->transparent() ? 1 : 0;
    // Pixels are always reported premultiplied, with rows packed so the stride equals the width,
    // and top row first.
    d->isPremultiplied = 1;
    d->lineStride32 = d->width;
    d->isInvertedY = 0;
    return FRE_OK;
}

FREResult FREReleaseBitmapData(FREObject object) {
    const Value* v;
    if (FREResult r = valueOf(object, &v); r != FRE_OK) return r;
    return v->as<rt::BitmapData>() ? FRE_OK : FRE_TYPE_MISMATCH;
}

// The rectangle is ignored; like release, this only checks that the object is a BitmapData.
FREResult FREInvalidateBitmapDataRect(FREObject object, uint32_t, uint32_t, uint32_t, uint32_t) {
    return FREReleaseBitmapData(object);
}

// ------------------------------------------------------------------ contexts

FREResult FREGetContextNativeData(FREContext ctx, void** nativeData) {
    // No call scope is needed, only a handle that still resolves to a live context.
    auto impl = fromHandle(ctx);
    if (!impl || !nativeData) return FRE_INVALID_ARGUMENT;
    *nativeData = impl->nativeData;
    return FRE_OK;
}

FREResult FRESetContextNativeData(FREContext ctx, void* nativeData) {
    auto impl = fromHandle(ctx);
    if (!impl) return FRE_INVALID_ARGUMENT;
    impl->nativeData = nativeData;
    return FRE_OK;
}

// The stored script data is copied into the current scope, so this call needs one.
FREResult FREGetContextScriptData(FREContext ctx, FREObject* scriptData) {
    if (!tScope) return FRE_WRONG_THREAD;
    auto impl = fromHandle(ctx);
    if (!impl || !scriptData) return FRE_INVALID_ARGUMENT;
    return make(impl->scriptData, scriptData);
}

FREResult FRESetContextScriptData(FREContext ctx, FREObject scriptData) {
    const Value* v;
    if (FREResult r = valueOf(scriptData, &v); r != FRE_OK) return r;
    auto impl = fromHandle(ctx);
    if (!impl) return FRE_INVALID_ARGUMENT;
    // A copy is stored, so it outlives the call scope that held the argument.
    impl->scriptData = *v;
    return FRE_OK;
}

FREResult FREDispatchStatusEventAsync(FREContext ctx, const uint8_t* code, const uint8_t* level) {
    if (!code || !level) return FRE_INVALID_ARGUMENT;
    auto impl = fromHandle(ctx);
    if (!impl) return FRE_INVALID_ARGUMENT;
    {
        // The disposed test shares the mutex with disposeContextImpl, so once disposal has begun,
        // no event is queued.
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (impl->disposed) return FRE_INVALID_ARGUMENT;
        impl->queue.emplace_back(text(code), text(level));
    }
    std::weak_ptr<rt::detail::ExtensionContextImpl> weak = impl;
    // The task captures only a weak pointer, so a pending task does not keep the context alive.
    // Each call posts one task and each task pops one event, so three calls deliver three events
    // in queue order.
    rt::Loop::instance().post([weak] { deliverOne(weak); });
    return FRE_OK;
}

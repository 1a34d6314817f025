/*
 * Implements a fake native side that records each call from the bridge under test and returns
 * preset answers. The constructor builds a function table whose per-entry data points at that
 * function's name in names_, makes itself current and re-registers the extension id. The runtime
 * then calls extInit, which passes current to ctxInit as context data. ctxInit publishes the table
 * and remembers the context. Each invoke describes its arguments, appends one call line to current
 * and runs that name's answer, if one is set; only the newest instance receives calls and finalize
 * counts.
 */
#include "RecordingNative.h"

#include "rt/core/Value.h"

namespace bridgetest {

namespace {
// The instance that invoke, extInit and ctxFinal act on: the last one constructed, reset to null
// only when that same instance is destroyed.
RecordingNative* current = nullptr;
const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }
}  // namespace

RecordingNative::RecordingNative(std::string id, std::vector<std::string> functions)
    : id_(std::move(id)), names_(std::move(functions)) {
    // Each entry's data is the address of a string in names_, which invoke reads back as the
    // call's name. Both pointers stay valid only while names_ is untouched, so it is filled before
    // this loop and never changed afterwards.
    for (const std::string& n : names_) table_.push_back({u8(n.c_str()), const_cast<std::string*>(&n), invoke});
    current = this;
    // Dropping any registration under this id first means the callbacks registered next belong to
    // this instance.
    rt::unregisterNativeExtension(id_);
    rt::registerNativeExtension(id_, extInit, extFinal);
}

RecordingNative::~RecordingNative() {
    rt::unregisterNativeExtension(id_);
    // A newer instance may already be current; it is left in place.
    if (current == this) current = nullptr;
}

// The instance current when the runtime initialises the extension becomes the data given to
// ctxInit for every context.
void RecordingNative::extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = current;
    *ci = ctxInit;
    *cf = ctxFinal;
}

void RecordingNative::extFinal(void*) {}

void RecordingNative::ctxInit(void* data, const uint8_t* type, FREContext ctx, uint32_t* n,
                              const FRENamedFunction** fns) {
    auto* self = static_cast<RecordingNative*>(data);
    // A null type is logged as <null>, so contextTypes keeps exactly one entry per context made.
    self->contextTypes_.push_back(type ? reinterpret_cast<const char*>(type) : "<null>");
    // Only the newest context is kept; status sends its events there.
    self->last_ = ctx;
    *n = static_cast<uint32_t>(self->table_.size());
    *fns = self->table_.data();
}

// Counts on current rather than on the context's own data; with no live instance nothing is
// counted.
void RecordingNative::ctxFinal(FREContext) {
    if (current) ++current->finalized_;
}

// Formats one argument by its runtime type. Strings are quoted, bitmaps show width x height, byte
// arrays show their length, and arrays and vectors list their elements recursively, so an array of
// 1 and "a" reads [1, "a"]. A failed type lookup gives ?.
std::string RecordingNative::describe(FREObject o) {
    FREObjectType t;
    if (FREGetObjectType(o, &t) != FRE_OK) return "?";
    switch (t) {
        case FRE_TYPE_NULL: return "null";
        case FRE_TYPE_BOOLEAN: {
            uint32_t b = 0;
            FREGetObjectAsBool(o, &b);
            return b ? "true" : "false";
        }
        case FRE_TYPE_NUMBER: {
            double d = 0;
            FREGetObjectAsDouble(o, &d);
            return rt::numberToString(d);
        }
        case FRE_TYPE_STRING: {
            uint32_t len = 0;
            const uint8_t* s = nullptr;
            FREGetObjectAsUTF8(o, &len, &s);
            return "\"" + std::string(reinterpret_cast<const char*>(s), len) + "\"";
        }
        case FRE_TYPE_BITMAPDATA: {
            FREBitmapData2 bd;
            // On a failed acquire nothing is released and the bare word bitmap is returned.
            if (FREAcquireBitmapData2(o, &bd) != FRE_OK) return "bitmap";
            const std::string out = "bitmap " + std::to_string(bd.width) + "x" + std::to_string(bd.height);
            FREReleaseBitmapData(o);
            return out;
        }
        case FRE_TYPE_BYTEARRAY: {
            FREByteArray ba;
            if (FREAcquireByteArray(o, &ba) != FRE_OK) return "bytes";
            const std::string out = "bytes " + std::to_string(ba.length);
            FREReleaseByteArray(o);
            return out;
        }
        case FRE_TYPE_ARRAY:
        case FRE_TYPE_VECTOR: {
            uint32_t n = 0;
            FREGetArrayLength(o, &n);
            std::string out = "[";
            for (uint32_t i = 0; i < n; ++i) {
                FREObject e = nullptr;
                FREGetArrayElementAt(o, i, &e);
                out += (i ? ", " : "") + describe(e);
            }
            return out + "]";
        }
        default: return "object";
    }
}

// The recorder is found through current, not through the context. With no live instance, nothing
// is recorded and null is returned. Called as addURL with "x", it logs addURL("x"). A missing or
// empty answer gives null.
FREObject RecordingNative::invoke(FREContext, void* data, uint32_t argc, FREObject argv[]) {
    const std::string& name = *static_cast<std::string*>(data);
    RecordingNative* self = current;
    if (!self) return nullptr;
    std::string line = name + "(";
    for (uint32_t i = 0; i < argc; ++i) line += (i ? ", " : "") + describe(argv[i]);
    self->calls_.push_back(line + ")");
    auto it = self->answers_.find(name);
    return it == self->answers_.end() || !it->second ? nullptr : it->second(argc, argv);
}

// Each helper captures a fixed value and builds a fresh runtime object from it on every call,
// ignoring the arguments.
void RecordingNative::answerBool(const std::string& f, bool b) {
    answer(f, [b](uint32_t, FREObject*) {
        FREObject o = nullptr;
        FRENewObjectFromBool(b, &o);
        return o;
    });
}
void RecordingNative::answerInt(const std::string& f, int32_t i) {
    answer(f, [i](uint32_t, FREObject*) {
        FREObject o = nullptr;
        FRENewObjectFromInt32(i, &o);
        return o;
    });
}
void RecordingNative::answerNumber(const std::string& f, double d) {
    answer(f, [d](uint32_t, FREObject*) {
        FREObject o = nullptr;
        FRENewObjectFromDouble(d, &o);
        return o;
    });
}
void RecordingNative::answerText(const std::string& f, const std::string& s) {
    answer(f, [s](uint32_t, FREObject*) {
        FREObject o = nullptr;
        // The byte size of s is passed as the length, so multibyte text keeps all its bytes.
        FRENewObjectFromUTF8(static_cast<uint32_t>(s.size()), u8(s.c_str()), &o);
        return o;
    });
}

void RecordingNative::status(const std::string& code, const std::string& level) {
    // Before any context exists, last_ is still null.
    FREDispatchStatusEventAsync(last_, u8(code.c_str()), u8(level.c_str()));
}

}  // namespace bridgetest

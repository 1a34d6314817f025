/*
 * Stands in for a native extension. Each recorder registers its id with the runtime and hands each
 * context a function table whose entries all lead to invoke(). That records every call, with its
 * arguments as JSON, and answers with the value the test set for that function, or null. Two
 * file-level registries tie the static callbacks back to recorders: the live ones, newest last,
 * and the recorder behind each context.
 */
#include "support/RecordingNative.h"

#include <algorithm>

#include "native/common/FreValues.h"
#include "rt/core/Errors.h"

namespace marbek::testing {

namespace {

// The recorders alive, the last made last; and which one made each context.
std::vector<RecordingNative*>& live() {
    static std::vector<RecordingNative*> v;
    return v;
}
std::map<FREContext, RecordingNative*>& contexts() {
    static std::map<FREContext, RecordingNative*> m;
    return m;
}

}  // namespace

std::string NativeCall::text() const {
    std::string line = function + "(";
    // Arguments recorded as [1, "a"] for show give the line show(1, "a").
    for (size_t i = 0; i < arguments.size(); ++i) line += (i ? ", " : "") + arguments[i].dump();
    return line + ")";
}

NativeAnswer NativeAnswer::of(bool b) {
    // Each answer pairs a maker of the returned FREObject, which ignores the call's arguments,
    // with a description of it.
    return from([b](uint32_t, FREObject*) { return native::newBool(b); }, b ? "true" : "false");
}
NativeAnswer NativeAnswer::of(int32_t i) {
    return from([i](uint32_t, FREObject*) { return native::newInt(i); }, "int " + std::to_string(i));
}
NativeAnswer NativeAnswer::of(double d) {
    return from([d](uint32_t, FREObject*) {
        FREObject o = nullptr;
        FRENewObjectFromDouble(d, &o);
        return o;
    }, "number " + nlohmann::json(d).dump());
}
NativeAnswer NativeAnswer::of(const std::string& s) {
    return from([s](uint32_t, FREObject*) { return native::newText(s); }, "text " + nlohmann::json(s).dump());
}
NativeAnswer NativeAnswer::fail() {
    // The maker throws rt::Error instead of returning, so the call itself fails.
    return from([](uint32_t, FREObject*) -> FREObject { throw rt::Error("native side failed"); }, "a failure");
}
NativeAnswer NativeAnswer::from(Maker make, std::string what) {
    NativeAnswer a;
    a.make_ = std::move(make);
    a.what_ = std::move(what);
    return a;
}

RecordingNative::RecordingNative(std::string id, std::vector<std::string> functions) : id_(std::move(id)) {
    for (std::string& name : functions) {
        functions_.push_back({this, std::move(name)});
        // Each entry carries its Function as the data pointer, which invoke() casts back to find
        // the recorder and the name.
        table_.push_back({native::u8(functions_.back().name.c_str()), &functions_.back(), invoke});
    }
    live().push_back(this);
    // Unregistering first lets this recorder replace an earlier registration under the same id.
    rt::unregisterNativeExtension(id_);
    rt::registerNativeExtension(id_, extInit, extFinal);
}

RecordingNative::~RecordingNative() {
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Contexts this recorder served are forgotten, so a later ctxFinal for them is ignored.
    for (auto it = contexts().begin(); it != contexts().end();)
        it = it->second == this ? contexts().erase(it) : std::next(it);
    // A newer recorder of the same id keeps its registration.
    const bool taken = std::any_of(all.begin(), all.end(), [this](RecordingNative* r) { return r->id_ == id_; });
    if (!taken) rt::unregisterNativeExtension(id_);
}

// The context data is the recorder made last, or null when none is alive.
void RecordingNative::extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = live().empty() ? nullptr : live().back();
    *ci = ctxInit;
    *cf = ctxFinal;
}

void RecordingNative::ctxInit(void* data, const uint8_t* type, FREContext ctx, uint32_t* n,
                              const FRENamedFunction** fns) {
    auto* self = static_cast<RecordingNative*>(data);
    // With no recorder, the context gets an empty function table.
    if (!self) {
        *n = 0;
        *fns = nullptr;
        return;
    }
    self->contextTypes_.push_back(type ? reinterpret_cast<const char*>(type) : "<null>");
    self->last_ = ctx;
    contexts()[ctx] = self;
    *n = static_cast<uint32_t>(self->table_.size());
    *fns = self->table_.data();
}

void RecordingNative::ctxFinal(FREContext ctx) {
    auto it = contexts().find(ctx);
    // A context no recorder made, or one already finalized, is ignored.
    if (it == contexts().end()) return;
    RecordingNative* self = it->second;
    contexts().erase(it);
    ++self->finalized_;
    // status() then has no context until another one is initialized.
    if (self->last_ == ctx) self->last_ = nullptr;
}

nlohmann::json RecordingNative::argument(FREObject o) {
    FREObjectType t;
    if (FREGetObjectType(o, &t) != FRE_OK) return native::toJson(o);
    // Bitmaps are recorded as their size, {"bitmap": [w, h]}, and byte arrays as their length.
    // When acquiring fails, the value is null.
    if (t == FRE_TYPE_BITMAPDATA) {
        FREBitmapData2 bd;
        if (FREAcquireBitmapData2(o, &bd) != FRE_OK) return {{"bitmap", nullptr}};
        nlohmann::json out = {{"bitmap", {bd.width, bd.height}}};
        FREReleaseBitmapData(o);
        return out;
    }
    if (t == FRE_TYPE_BYTEARRAY) {
        FREByteArray ba;
        if (FREAcquireByteArray(o, &ba) != FRE_OK) return {{"bytes", nullptr}};
        nlohmann::json out = {{"bytes", ba.length}};
        FREReleaseByteArray(o);
        return out;
    }
    return native::toJson(o);
}

FREObject RecordingNative::invoke(FREContext, void* data, uint32_t argc, FREObject argv[]) {
    const auto& f = *static_cast<const Function*>(data);
    nlohmann::json args = nlohmann::json::array();
    for (uint32_t i = 0; i < argc; ++i) args.push_back(argument(argv[i]));
    // The call is recorded before its answer is made, so a failing answer still leaves it in the
    // log.
    f.self->calls_.push_back({f.name, std::move(args)});
    auto it = f.self->answers_.find(f.name);
    // A function with no answer set returns a null FREObject.
    return it == f.self->answers_.end() ? nullptr : it->second.make(argc, argv);
}

void RecordingNative::status(const std::string& code, const std::string& level) {
    // Status events go to the context initialized most recently, unless that one has been
    // finalized.
    native::sendStatus(last_, code, level);
}

std::vector<std::string> RecordingNative::lines() const {
    std::vector<std::string> out;
    for (const NativeCall& c : calls_) out.push_back(c.text());
    return out;
}

std::vector<nlohmann::json> RecordingNative::argumentsOf(const std::string& function) const {
    std::vector<nlohmann::json> out;
    for (const NativeCall& c : calls_)
        if (c.function == function) out.push_back(c.arguments);
    return out;
}

std::vector<std::string> RecordingNative::functionNames() const {
    std::vector<std::string> out;
    for (const NativeCall& c : calls_) out.push_back(c.function);
    return out;
}

}  // namespace marbek::testing

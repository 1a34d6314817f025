/*
 * Fakes a native extension: install fills a name list and a function table whose entries all point
 * at record, and registers extInit/extFinal under the given id. ctxInit hands each new context
 * that table and remembers the context for sendStatus. record logs each call's JSON arguments and
 * replies from answers() by function name. All state sits in process-wide statics, cleared only by
 * install and reset.
 */
#include "RecordingNative.h"

#include <list>

#include "native/common/FreValues.h"
#include "rt/core/Errors.h"

namespace testutil {

namespace {

std::list<std::string>& names() {
    static std::list<std::string> n;  // stable addresses for functionData
    return n;
}
std::vector<FRENamedFunction>& table() {
    static std::vector<FRENamedFunction> t;
    return t;
}
FREContext& lastContext() {
    static FREContext c = nullptr;
    return c;
}

// data is the functionData that install stored, a pointer into names(). The call is recorded
// before the answer lookup, so failing and unanswered calls still appear in calls().
FREObject record(FREContext, void* data, uint32_t argc, FREObject argv[]) {
    const std::string& name = *static_cast<const std::string*>(data);
    nlohmann::json args = nlohmann::json::array();
    for (uint32_t i = 0; i < argc; ++i) args.push_back(marbek::native::toJson(argv[i]));
    RecordingNative::calls().push_back({name, args});
    auto it = RecordingNative::answers().find(name);
    // A function with no answer set returns null, the same as Answer::Nothing.
    if (it == RecordingNative::answers().end()) return nullptr;
    const Answer& a = it->second;
    FREObject out = nullptr;
    switch (a.kind) {
        case Answer::Nothing: return nullptr;
        case Answer::Bool: FRENewObjectFromBool(a.b, &out); break;
        case Answer::Number: FRENewObjectFromDouble(a.n, &out); break;
        case Answer::Text:
            FRENewObjectFromUTF8(static_cast<uint32_t>(a.text.size()), reinterpret_cast<const uint8_t*>(a.text.c_str()),
                                 &out);
            break;
        case Answer::Fail: throw rt::Error("native side failed");
    }
    return out;
}

void ctxInit(void*, const uint8_t*, FREContext ctx, uint32_t* n, const FRENamedFunction** fns) {
    // Only the newest context is remembered. ctxFinal clears it only when that same context is
    // finalized, so finalizing an older one leaves sendStatus aimed at the newer.
    lastContext() = ctx;
    *n = static_cast<uint32_t>(table().size());
    *fns = table().data();
}
void ctxFinal(FREContext ctx) {
    if (lastContext() == ctx) lastContext() = nullptr;
}
void extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    *data = nullptr;
    *ci = ctxInit;
    *cf = ctxFinal;
}
void extFinal(void*) {}

}  // namespace

void RecordingNative::install(const std::string& extensionID, const std::vector<std::string>& functions) {
    // Native sides are shut down before names and table are rebuilt, because a live context was
    // handed table().data() and would keep pointers to the entries being replaced.
    rt::shutdownNativeExtensions();
    reset();
    names().clear();
    table().clear();
    for (const auto& f : functions) {
        names().push_back(f);
        // names().back() is the string just pushed: its c_str() becomes the exported name and its
        // address the functionData that record reads back.
        table().push_back({reinterpret_cast<const uint8_t*>(names().back().c_str()), &names().back(), record});
    }
    rt::registerNativeExtension(extensionID, extInit, extFinal);
}

std::vector<Call>& RecordingNative::calls() {
    static std::vector<Call> c;
    return c;
}

std::map<std::string, Answer>& RecordingNative::answers() {
    static std::map<std::string, Answer> a;
    return a;
}

std::vector<nlohmann::json> RecordingNative::argumentsOf(const std::string& function) {
    std::vector<nlohmann::json> out;
    for (const auto& c : calls())
        if (c.function == function) out.push_back(c.arguments);
    return out;
}

std::vector<std::string> RecordingNative::functionNames() {
    std::vector<std::string> out;
    for (const auto& c : calls()) out.push_back(c.function);
    return out;
}

void RecordingNative::sendStatus(const std::string& code, const std::string& level) {
    FREDispatchStatusEventAsync(lastContext(), reinterpret_cast<const uint8_t*>(code.c_str()),
                                reinterpret_cast<const uint8_t*>(level.c_str()));
}

void RecordingNative::reset() {
    calls().clear();
    answers().clear();
}

}  // namespace testutil

#pragma once
// A recording native side for the tests of script sides: registered under an
// extension id with a list of function names, it keeps every call (the
// function's name and its arguments as JSON, converted as the analytics
// stand-in converts them: native::toJson; a bitmap as {"bitmap":[w,h]}, a
// byte array as {"bytes":n}), answers what the test set for each function,
// and queues status events on the last context made, as a native side would.
//
//   RecordingNative native(WeChat::EXTENSION_ID, {"wechatRegisterApp"});
//   native.answer("wechatRegisterApp", NativeAnswer::of(true));
//   ...
//   EXPECT_EQ(native.lines(), (std::vector<std::string>{R"(wechatRegisterApp("wx", true))"}));
//   EXPECT_EQ(native.argumentsOf("wechatRegisterApp")[0][0], "wx");
//
// The native side of an extension is made when its first context is, by
// the recorder made last that is still alive: one recorder at a time, or a
// new one made before the old one goes (the old one then leaves the id to it).
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rt/extension/NativeExtension.h"

namespace marbek::testing {

// One call the native side received.
struct NativeCall {
    std::string function;
    nlohmann::json arguments;  // an array
    // "name(arg, arg)", each argument as compact JSON.
    std::string text() const;
};

// What a function answers: nothing (undefined), a value, a failure (the
// native side throws), or whatever a function of the test makes.
class NativeAnswer {
public:
    using Maker = std::function<FREObject(uint32_t argc, FREObject argv[])>;

    NativeAnswer() = default;  // nothing
    static NativeAnswer of(bool b);
    static NativeAnswer of(int32_t i);
    static NativeAnswer of(double d);
    static NativeAnswer of(const char* s) { return of(std::string(s)); }
    static NativeAnswer of(const std::string& s);
    static NativeAnswer fail();
    static NativeAnswer from(Maker make, std::string what = "made by the test");

    FREObject make(uint32_t argc, FREObject argv[]) const { return make_ ? make_(argc, argv) : nullptr; }
    // The answer in words, for failure messages.
    const std::string& what() const { return what_; }

private:
    Maker make_;
    std::string what_ = "nothing";
};

class RecordingNative {
public:
    // Registers under `id` (replacing any native side there) with these functions.
    RecordingNative(std::string id, std::vector<std::string> functions);
    ~RecordingNative();
    RecordingNative(const RecordingNative&) = delete;
    RecordingNative& operator=(const RecordingNative&) = delete;

    void answer(const std::string& function, NativeAnswer a) { answers_[function] = std::move(a); }
    void clearAnswers() { answers_.clear(); }

    // Queues a status event on the last context made (and not yet finalized).
    void status(const std::string& code, const std::string& level);
    bool hasContext() const { return last_ != nullptr; }

    const std::vector<NativeCall>& calls() const { return calls_; }
    // Every call as its text, in order.
    std::vector<std::string> lines() const;
    // The argument arrays of one function's calls, in order.
    std::vector<nlohmann::json> argumentsOf(const std::string& function) const;
    // The functions called, in order.
    std::vector<std::string> functionNames() const;
    void clearCalls() { calls_.clear(); }

    const std::vector<std::string>& contextTypes() const { return contextTypes_; }
    int contextsMade() const { return static_cast<int>(contextTypes_.size()); }
    int contextsFinalized() const { return finalized_; }

    // One argument as the record keeps it.
    static nlohmann::json argument(FREObject o);

private:
    struct Function {
        RecordingNative* self;
        std::string name;
    };
    static void extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf);
    static void extFinal(void*) {}
    static void ctxInit(void* data, const uint8_t* type, FREContext ctx, uint32_t* n, const FRENamedFunction** fns);
    static void ctxFinal(FREContext ctx);
    static FREObject invoke(FREContext ctx, void* data, uint32_t argc, FREObject argv[]);

    std::string id_;
    std::list<Function> functions_;  // stable addresses: the table points into it
    std::vector<FRENamedFunction> table_;
    std::map<std::string, NativeAnswer> answers_;
    std::vector<NativeCall> calls_;
    std::vector<std::string> contextTypes_;
    FREContext last_ = nullptr;
    int finalized_ = 0;
};

}  // namespace marbek::testing

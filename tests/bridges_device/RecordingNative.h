#pragma once
// A recording native side for the bridges' tests: registered under an
// extension id with a list of function names, it writes each call as one line
// ("name(arg, arg)", texts quoted, numbers as the runtime writes them) and
// answers what the test set for that function (nothing by default). A test
// can queue status events on the last context made, as a native side would.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rt/io/NativeExtension.h"

namespace bridgetest {

class RecordingNative {
public:
    using Answer = std::function<FREObject(uint32_t argc, FREObject argv[])>;

    // Registers under `id` (replacing any native side there) with these functions.
    RecordingNative(std::string id, std::vector<std::string> functions);
    ~RecordingNative();
    RecordingNative(const RecordingNative&) = delete;
    RecordingNative& operator=(const RecordingNative&) = delete;

    void answer(const std::string& function, Answer a) { answers_[function] = std::move(a); }
    void answerBool(const std::string& function, bool b);
    void answerInt(const std::string& function, int32_t i);
    void answerNumber(const std::string& function, double d);
    void answerText(const std::string& function, const std::string& s);

    // Queues a status event on the last context made.
    void status(const std::string& code, const std::string& level);

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::vector<std::string>& contextTypes() const { return contextTypes_; }
    int contextsMade() const { return static_cast<int>(contextTypes_.size()); }
    int contextsFinalized() const { return finalized_; }

    // What one argument looks like in a call line.
    static std::string describe(FREObject o);

private:
    static void extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf);
    static void extFinal(void*);
    static void ctxInit(void* data, const uint8_t* type, FREContext ctx, uint32_t* n, const FRENamedFunction** fns);
    static void ctxFinal(FREContext ctx);
    static FREObject invoke(FREContext ctx, void* data, uint32_t argc, FREObject argv[]);

    std::string id_;
    std::vector<std::string> names_;
    std::vector<FRENamedFunction> table_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> calls_;
    std::vector<std::string> contextTypes_;
    FREContext last_ = nullptr;
    int finalized_ = 0;
};

}  // namespace bridgetest

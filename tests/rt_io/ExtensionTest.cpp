/*
 * Registers a fake native extension whose C callbacks record every initializer and finalizer call
 * in a global record. Contexts are then created through ExtensionContext and driven through the
 * named functions. Calls run and answer synchronously, while status events queued by a function,
 * or from another thread, reach listeners only when the loop is pumped. SetUp clears the loop, the
 * extensions and the record before registering again, so that each test starts from one
 * registration.
 */
#include <gtest/gtest.h>

#include <thread>

#include "rt/core/Function.h"
#include "rt/files/ByteArray.h"
#include "rt/extension/ExtensionContext.h"
#include "rt/extension/NativeExtension.h"
#include "rt/system/Loop.h"
#include "rt/system/StatusEvent.h"

using rt::ExtensionContext;
using rt::Value;

namespace {

// A recording fake native side.
struct Record {
    int extInit = 0, extFinal = 0, ctxInit = 0, ctxFinal = 0;
    std::vector<std::string> contextTypes;
    std::vector<std::string> log;
    // Filled by the context initializer so that tests can call the C API directly on the raw
    // handle.
    FREContext lastContext = nullptr;
};
// A global, because the C callbacks receive no pointer back to the test. SetUp resets it for each
// test.
Record rec;
int extensionData = 42;

const uint8_t* u8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

FREObject fnEcho(FREContext, void*, uint32_t argc, FREObject argv[]) { return argc ? argv[0] : nullptr; }

FREObject fnNothing(FREContext, void*, uint32_t, FREObject[]) { return nullptr; }

// Reads its arguments the way a native side does and reports what it saw.
FREObject fnInspect(FREContext, void* data, uint32_t argc, FREObject argv[]) {
    std::string out = std::string(static_cast<const char*>(data)) + ":";
    for (uint32_t i = 0; i < argc; ++i) {
        FREObjectType t;
        FREGetObjectType(argv[i], &t);
        uint32_t u = 0;
        const FREResult ru = FREGetObjectAsUint32(argv[i], &u);
        uint32_t len = 0;
        const uint8_t* s = nullptr;
        const FREResult rs = FREGetObjectAsUTF8(argv[i], &len, &s);
        uint32_t b = 0;
        const FREResult rb = FREGetObjectAsBool(argv[i], &b);
        // Each argument adds its type code and then its uint32, UTF-8 and Boolean readings, with
        // "-" wherever that getter did not return FRE_OK.
        out += " " + std::to_string(t) + "/" + (ru == FRE_OK ? std::to_string(u) : "-") + "/" +
               (rs == FRE_OK ? std::string(reinterpret_cast<const char*>(s), len) : "-") + "/" +
               (rb == FRE_OK ? std::to_string(b) : "-");
    }
    FREObject result;
    FRENewObjectFromUTF8(static_cast<uint32_t>(out.size()), u8(out.c_str()), &result);
    return result;
}

// Queues two status events, and answers a Boolean.
FREObject fnPing(FREContext ctx, void*, uint32_t, FREObject[]) {
    // Both events are only queued here. The test for status events checks that none reaches a
    // listener before the call returns.
    FREDispatchStatusEventAsync(ctx, u8("first"), u8("status"));
    FREDispatchStatusEventAsync(ctx, u8("second"), u8("error"));
    FREObject b;
    FRENewObjectFromBool(1, &b);
    return b;
}

// Doubles every byte of a byte array in place; builds an object with an array.
FREObject fnBytes(FREContext, void*, uint32_t, FREObject argv[]) {
    FREByteArray ba;
    if (FREAcquireByteArray(argv[0], &ba) == FRE_OK) {
        for (uint32_t i = 0; i < ba.length; ++i) ba.bytes[i] = static_cast<uint8_t>(ba.bytes[i] * 2);
        FREReleaseByteArray(argv[0]);
    }
    FREObject obj, arr, n, ex;
    FRENewObject(u8("Object"), 0, nullptr, &obj, &ex);
    FRENewObject(u8("Array"), 0, nullptr, &arr, &ex);
    FRENewObjectFromInt32(-7, &n);
    FRESetArrayElementAt(arr, 0, n);
    FRESetObjectProperty(obj, u8("list"), arr, &ex);
    return obj;
}

// The exception passes out of the call unchanged, as the RangeError expected from "throw" shows.
FREObject fnThrow(FREContext, void*, uint32_t, FREObject[]) { throw rt::RangeError("native side failed"); }

const FRENamedFunction kFunctions[] = {
    {u8("echo"), nullptr, fnEcho},       {u8("nothing"), nullptr, fnNothing},
    {u8("inspect"), const_cast<char*>("tag"), fnInspect},
    {u8("ping"), nullptr, fnPing},       {u8("bytes"), nullptr, fnBytes},
    {u8("throw"), nullptr, fnThrow},
};

void ctxInit(void* extData, const uint8_t* ctxType, FREContext ctx, uint32_t* n, const FRENamedFunction** fns) {
    ++rec.ctxInit;
    rec.contextTypes.push_back(ctxType ? reinterpret_cast<const char*>(ctxType) : "<null>");
    // extData is the pointer that extInit stored, &extensionData, so the log records 42.
    rec.log.push_back("extData=" + std::to_string(*static_cast<int*>(extData)));
    rec.lastContext = ctx;
    *n = sizeof kFunctions / sizeof kFunctions[0];
    *fns = kFunctions;
}
void ctxFinal(FREContext) { ++rec.ctxFinal; }
void extInit(void** data, FREContextInitializer* ci, FREContextFinalizer* cf) {
    ++rec.extInit;
    *data = &extensionData;
    *ci = ctxInit;
    *cf = ctxFinal;
}
void extFinal(void*) { ++rec.extFinal; }

const char* kId = "com.example.test.Fake";

class Extensions : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::shutdownNativeExtensions();
        rec = Record{};
        // A second registration of the same id would return false, so SetUp must shut the
        // extensions down first.
        ASSERT_TRUE(rt::registerNativeExtension(kId, extInit, extFinal));
    }
    void TearDown() override {
        rt::shutdownNativeExtensions();
        rt::Loop::instance().resetForTests();
    }
    static std::vector<std::string> listen(ExtensionContext& ctx, std::vector<std::string>& into) {
        // The listener keeps a reference to into, so the caller's vector must outlive the
        // context's listeners.
        ctx.addEventListener(rt::StatusEvent::STATUS, rt::fn([&into](rt::Event& e) {
            auto& s = static_cast<rt::StatusEvent&>(e);
            into.push_back(s.code + "/" + s.level);
        }));
        return into;
    }
};

}  // namespace

TEST_F(Extensions, ContextsComeOnlyForRegisteredIds) {
    EXPECT_EQ(ExtensionContext::createExtensionContext("com.example.none", Value("")), nullptr);
    // A null context type reaches the initializer as a null pointer, recorded as "<null>", while
    // an empty string reaches it as "".
    auto a = ExtensionContext::createExtensionContext(kId, Value(nullptr));
    auto b = ExtensionContext::createExtensionContext(kId, Value(""));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(rec.extInit, 1);  // the extension initializer runs once
    EXPECT_EQ(rec.ctxInit, 2);
    EXPECT_EQ(rec.contextTypes, (std::vector<std::string>{"<null>", ""}));
    EXPECT_EQ(rec.log[0], "extData=42");
    EXPECT_FALSE(rt::registerNativeExtension(kId, nullptr, nullptr));  // first registration stays
    // Unregistering runs the extension finalizer once and stops new contexts for the id, while a
    // context already made still answers calls.
    rt::unregisterNativeExtension(kId);
    EXPECT_EQ(rec.extFinal, 1);
    EXPECT_EQ(ExtensionContext::createExtensionContext(kId, Value()), nullptr);
    EXPECT_EQ(a->call("echo", {Value(5)}).toInt32(), 5);  // existing contexts keep working
}

TEST_F(Extensions, CallsAnswerSynchronously) {
    auto ctx = ExtensionContext::createExtensionContext(kId);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->call("echo", {Value("hi")}).toString(), "hi");
    EXPECT_TRUE(ctx->call("nothing").isUndefined());
    EXPECT_TRUE(ctx->call("echo").isUndefined());
    // Only 3 and 4294967295.0 read as uint32, only "txt" reads as text and only true reads as
    // Boolean. -1, 1.5 and null fail every getter.
    EXPECT_EQ(ctx->callWith("inspect", 3, -1, 1.5, "txt", true, 4294967295.0, nullptr).toString(),
              "tag: 1/3/-/- 1/-/-/- 1/-/-/- 2/-/txt/- 7/-/-/1 1/4294967295/-/- 8/-/-/-");
    EXPECT_TRUE(ctx->call("ping").boolValue());
    auto bytes = rt::ByteArray::fromString("\x01\x02\x03");
    Value obj = ctx->call("bytes", {Value(bytes)});
    // fnBytes doubled each byte in place, so the third byte, 3, becomes 6.
    EXPECT_EQ(bytes->at(2), 6);
    EXPECT_EQ(obj.get("list").at(0).toInt32(), -7);
    EXPECT_THROW(ctx->call("missing"), rt::ArgumentError);
    EXPECT_THROW(ctx->call("throw"), rt::RangeError);
}

TEST_F(Extensions, StatusEventsComeLaterOneATimeAndInOrder) {
    auto ctx = ExtensionContext::createExtensionContext(kId);
    std::vector<std::string> got;
    listen(*ctx, got);
    bool insideCall = false;
    // A listener that runs while insideCall is true would mean an event was delivered during the
    // call itself.
    ctx->addEventListener(rt::StatusEvent::STATUS, rt::fn([&] { EXPECT_FALSE(insideCall); }));
    insideCall = true;
    ctx->call("ping");
    insideCall = false;
    EXPECT_TRUE(got.empty());
    // Events from another thread join the same queue.
    std::thread([c = rec.lastContext] { FREDispatchStatusEventAsync(c, u8("third"), u8("status")); }).join();
    // A listener that calls again queues behind what is already waiting.
    bool again = true;
    // On the first event this listener calls ping again, so two more events queue behind "third".
    ctx->addEventListener(rt::StatusEvent::STATUS, rt::fn([&] {
        if (again) {
            again = false;
            ctx->call("ping");
        }
    }));
    // Five pumps deliver the five events one by one: first, second and third, then the pair queued
    // from inside the listener.
    for (int i = 0; i < 5; ++i) rt::Loop::instance().pump();
    EXPECT_EQ(got, (std::vector<std::string>{"first/status", "second/error", "third/status", "first/status", "second/error"}));
}

TEST_F(Extensions, DisposeRunsTheFinalizerOnceAndDropsQueuedEvents) {
    auto ctx = ExtensionContext::createExtensionContext(kId);
    std::vector<std::string> got;
    listen(*ctx, got);
    const FREContext handle = rec.lastContext;
    ctx->call("ping");
    ctx->dispose();
    // A second dispose is a no-op, so the context finalizer count stays at 1.
    ctx->dispose();
    EXPECT_EQ(rec.ctxFinal, 1);
    for (int i = 0; i < 3; ++i) rt::Loop::instance().pump();
    // The events queued by ping before dispose are dropped and never delivered.
    EXPECT_TRUE(got.empty());
    EXPECT_THROW(ctx->call("echo"), rt::IllegalOperationError);
    // After dispose, the raw handle no longer accepts events.
    EXPECT_EQ(FREDispatchStatusEventAsync(handle, u8("late"), u8("status")), FRE_INVALID_ARGUMENT);
    // A context dropped without dispose is finalized too.
    ExtensionContext::createExtensionContext(kId).reset();
    // Resetting the only pointer finalizes the context, which raises the count from 1 to 2.
    EXPECT_EQ(rec.ctxFinal, 2);
}

TEST_F(Extensions, ValuesAreOnlyReachableDuringACallOnTheRuntimeThread) {
    auto ctx = ExtensionContext::createExtensionContext(kId);
    FREObject o = nullptr;
    // FRE_WRONG_THREAD comes back here even on the runtime thread, because no call is in progress.
    EXPECT_EQ(FRENewObjectFromBool(1, &o), FRE_WRONG_THREAD);
    uint32_t v;
    // The pointer is not a real object, and the call returns FRE_WRONG_THREAD.
    EXPECT_EQ(FREGetObjectAsBool(reinterpret_cast<FREObject>(&v), &v), FRE_WRONG_THREAD);
    EXPECT_EQ(FREDispatchStatusEventAsync(nullptr, u8("x"), u8("y")), FRE_INVALID_ARGUMENT);
    void* data = nullptr;
    // Context native data can be set and read back outside a call.
    EXPECT_EQ(FRESetContextNativeData(rec.lastContext, &extensionData), FRE_OK);
    EXPECT_EQ(FREGetContextNativeData(rec.lastContext, &data), FRE_OK);
    EXPECT_EQ(data, &extensionData);
}

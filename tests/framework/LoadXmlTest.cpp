// Data files: loadXML over a fake transport, the text store and the requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/utils/HTTP.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/XMLAsset.h"
#include "rt/core/Trace.h"
#include "rt/system/BackgroundWork.h"
#include "rt/files/File.h"
#include "rt/system/Loop.h"
#include "rt/net/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/Math.h"
#include "support/FakeTransport.h"
#include "support/FrameworkFixture.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

using namespace marbek;
using marbek::testing::FakeTransport;
using marbek::testing::FrameworkTest;

namespace {

struct LoadXmlTest : FrameworkTest {
    // FakeTransport captures each request in order so that the test can answer it or fail it by
    // its index.
    std::unique_ptr<FakeTransport> net;  // made after the fixture's reset
    // Answers request i; the list is parsed on the background worker, and
    // what it built is stored by the frame that follows.
    void answerAndParse(size_t i, const std::string& body) {
        // The wait allows up to 60000 ms for the worker. The pump then runs the frame that stores
        // the result and calls back.
        net->answer(i, body);
        ASSERT_TRUE(rt::background::waitIdle(60000));
        rt::Loop::instance().pump();
    }
    // Kept so that TearDown can put back whatever random source was active before this test.
    rt::RandomSource previousRandom;
    void SetUp() override {
        FrameworkTest::SetUp();
        net = std::make_unique<FakeTransport>();
        // The scripted 0.25 is the value that appears after '?' in every expected request URL.
        previousRandom = rt::setRandomSource(rt::scriptedRandom({0.25}));
    }
    void TearDown() override {
        // This is restored before the fixture's own teardown, and the transport is dropped while
        // the fixture still exists.
        rt::setRandomSource(previousRandom);
        net = nullptr;
        FrameworkTest::TearDown();
    }
};

TEST_F(LoadXmlTest, RequestsTheFileStoresItsTextThenCompletes) {
    struct Case {
        const char* name;
        const char* base;
        const char* url;
        const char* key;
    };
    // An empty base gives assets/xml/<name>.xml. A given base is used as the prefix instead. The
    // store key is OBJ_ followed by the name in capitals.
    const std::vector<Case> cases = {
        {"gameconfig", "", "assets/xml/gameconfig.xml?0.25", "OBJ_GAMECONFIG"},
        {"moregame", "http://marbek.example/moregames/1006/", "http://marbek.example/moregames/1006/moregame.xml?0.25",
         "OBJ_MOREGAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net->requests.clear();
        int calls = 0;
        // It starts at 99 so that a reading of 0 proves the callback ran and received no
        // arguments.
        size_t arguments = 99;
        auto done = rt::fn([&](const rt::Args& a) {
            ++calls;
            arguments = a.size();
        });
        int progress = 0;
        ctrl->LoadControl()->loadXML(c.name, done, rt::fn([&] { ++progress; }), c.base);
        ASSERT_EQ(net->requests.size(), 1u);
        EXPECT_EQ(net->requests[0].url, c.url);
        EXPECT_EQ(net->requests[0].method, "GET");
        EXPECT_EQ(calls, 0);
        // Nothing is stored before the answer has been parsed and a frame has run.
        EXPECT_FALSE(JEmbedClassPbjData::stored(c.key));
        answerAndParse(0, "<root><r><gameid>7</gameid></r></root>");
        EXPECT_EQ(JEmbedClassPbjData::stored(c.key), "<root><r><gameid>7</gameid></r></root>");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(arguments, 0u);
        // An answer by itself fires no progress callback.
        EXPECT_EQ(progress, 0);
    }
    // TYPE_GAMECONFIG returns the parsed tree of the first case's text: the root element, whose
    // first row has gameid 7.
    auto tree = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_GAMECONFIG);
    EXPECT_EQ(tree->name(), "root");
    EXPECT_EQ(tree->elements()[0]->childText("gameid"), "7");
}

// Request 1 is answered first but is only queued. Request 0 is answered next, and the shared wait
// and pump then finish both. "<first/>", the one that completed last, wins.
TEST_F(LoadXmlTest, TheFetchThatCompletesLastIsKept) {
    ctrl->LoadControl()->loadXML("task", rt::fn([] {}));
    ctrl->LoadControl()->loadXML("task", rt::fn([] {}));
    net->answer(1, "<second/>");
    answerAndParse(0, "<first/>");
    EXPECT_EQ(JEmbedClassPbjData::stored("OBJ_TASK"), "<first/>");
}

TEST_F(LoadXmlTest, AFailedFetchCallsNothingAndNamesTheFile) {
    // The flag makes the fake fail the request either as a security error or as an I/O error. Both
    // must behave the same.
    for (bool security : {false, true}) {
        SCOPED_TRACE(security ? "security error" : "I/O error");
        net->requests.clear();
        marbek::testing::TraceCapture trace;
        int calls = 0;
        ctrl->LoadControl()->loadXML("gameconfig", rt::fn([&] { ++calls; }), rt::fn([&] { ++calls; }));
        net->fail(0, security);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(JEmbedClassPbjData::stored("OBJ_GAMECONFIG"));
        // The log line has to name the file by its path.
        EXPECT_TRUE(trace.contains("assets/xml/gameconfig.xml")) << "no line names the missing file";
    }
}

// One link of a start-up chain: what it stores, whether the chain goes on,
// and the one line a file that cannot be used gets.
TEST_F(LoadXmlTest, ADataFileStepStoresBuildsAndGoesOnOnlyPastWhatTheGameCanDoWithout) {
    // The step reads the application folder's task.xml: 100 bytes of it.
    marbek::testing::TempDir app("marbek-data-step");
    // 100 bytes: more than the 16-byte limit of one case and well under the 8000 limit of the
    // others.
    app.write("assets/xml/task.xml", std::string(100, ' '));
    rt::File::setApplicationDirectory(app.path());
    // 9000 bytes is over the 8000 limit, so this answer is refused after it is fetched.
    const std::string overLimit(9000, 'x');
    struct Case {
        const char* what;
        size_t maxBytes;
        bool optional;
        bool fetched;         // the file is asked for (not refused unread)
        bool fails;           // the fetch fails, else answers `body`
        std::string body;
        bool buildThrows;
        bool stored;
        int next;
        std::string line;     // the one line logged; empty: none
    };
    // Optional steps call next even when they fail ("goes on without"). Required ones leave next
    // at 0 ("stays at its logo"). An oversized local file is refused without any request. A build
    // that throws still leaves the text stored.
    const std::vector<Case> cases = {
        {"answered", 8000, false, true, false, "<tasks/>", false, true, 1, ""},
        {"a local file larger than its kind, unread", 16, true, false, false, "", false, false, 1,
         "The tasks file task.xml is too large: 100 bytes, more than the 16 a tasks file may have; the game goes on "
         "without its tasks"},
        {"an answer larger than its kind", 8000, false, true, false, overLimit, false, false, 0,
         "The tasks file task.xml is too large: 9000 bytes, more than the 8000 a tasks file may have; the game stays "
         "at its logo"},
        {"a build that fails", 8000, true, true, false, "<tasks/>", true, true, 1,
         "The tasks file task.xml cannot be used: no row; the game goes on without its tasks"},
        {"not fetched, optional", 8000, true, true, true, "", false, false, 1,
         "Could not load the data file task.xml from " + app.path() + "/assets/xml/task.xml; the game goes on "
         "without its tasks"},
        {"not fetched, required", 8000, false, true, true, "", false, false, 0,
         "Could not load the data file task.xml from " + app.path() + "/assets/xml/task.xml; the game stays at its "
         "logo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net->requests.clear();
        // A known value is stored first, so comparing with body shows whether this run overwrote
        // it. Cases with an empty body expect that comparison to be false.
        JEmbedClassPbjData::store("OBJ_TASK", "(before)");
        marbek::testing::TraceCapture trace;
        int next = 0;
        DataFileStep step;
        step.type = "TASK";
        step.what = "tasks";
        step.maxBytes = c.maxBytes;
        step.optional = c.optional;
        step.build = [throws = c.buildThrows] {
            if (throws) throw rt::Error("no row");
        };
        ctrl->LoadControl()->loadDataFile(step, rt::fn([&] { ++next; }));
        // The chain must never move on inside the call itself, only on a later frame.
        EXPECT_EQ(next, 0) << "the chain went on inside the call";
        ASSERT_EQ(net->requests.size(), c.fetched ? 1u : 0u);
        if (c.fetched) {
            EXPECT_EQ(net->path(0), "assets/xml/task.xml");
            if (c.fails) net->fail(0);
            else net->answer(0, c.body);
        }
        // This single frame applies whatever the step decided: store, log and maybe next.
        rt::Loop::instance().pump();
        EXPECT_EQ(JEmbedClassPbjData::stored("OBJ_TASK") == c.body, c.stored);
        EXPECT_EQ(next, c.next);
        if (c.line.empty()) EXPECT_TRUE(trace.lines().empty()) << trace.text();
        else EXPECT_EQ(trace.count(c.line), 1u) << trace.text();
    }
}

// A request with no URL throws its fixed message, as the try block expects.
TEST_F(LoadXmlTest, HttpRepeatsItsUrlSendsItsPairsAndKeepsItselfAlive) {
    try {
        HTTP::make()->load();
        FAIL() << "a request without a URL was started";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "无效的url！");
    }
    std::string got;
    {
        auto request = HTTP::make();
        // The plain object is sent as URLVariables, which serialise to "a=1&b=x".
        request->data = rt::Object::make({{"a", 1}, {"b", "x"}});
        request->onComplete = rt::fn([&](rt::Value d) { got = d.toString(); });
        request->load("http://marbek.example/ping");
        // A load() with no argument repeats the URL given to the previous load.
        request->load();
    }  // nobody keeps the request: it must live until its answer
    ASSERT_EQ(net->requests.size(), 2u);
    EXPECT_EQ(net->requests[1].url, "http://marbek.example/ping");
    // The pairs are checked on the first request, the one made with the explicit URL.
    auto vars = net->requests[0].data.as<rt::URLVariables>();
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->toString(), "a=1&b=x");
    // Only the second request is answered, and its body reaches onComplete.
    net->answer(1, "pong");
    EXPECT_EQ(got, "pong");
}

// A request hears six loader events: open, progress and status are only
// signs of life, and the first completion or error ends it, so nothing that
// arrives afterwards reaches its callbacks.
TEST_F(LoadXmlTest, HttpEndsOnItsFirstAnswerAndIgnoresSignsOfLife) {
    for (bool failFirst : {false, true}) {
        SCOPED_TRACE(failFirst ? "error first" : "completion first");
        net->requests.clear();
        std::vector<std::string> heard;
        auto request = HTTP::make();
        request->onComplete = rt::fn([&](rt::Value d) { heard.push_back("complete:" + d.toString()); });
        request->onError = rt::fn([&] { heard.push_back("error"); });
        request->load("http://marbek.example/file.xml");
        ASSERT_EQ(net->requests.size(), 1u);
        auto loader = net->requests[0].loader;
        // Open, progress (10 of 20) and a 404 status arrive before any answer, and none of them
        // may end the request.
        loader->dispatchEvent(rt::Event::OPEN);
        loader->dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, 10, 20));
        loader->dispatchEvent(std::make_shared<rt::HTTPStatusEvent>(rt::HTTPStatusEvent::HTTP_STATUS, false, false, 404));
        EXPECT_TRUE(heard.empty()) << "a sign of life ended the request";
        if (failFirst) net->fail(0);
        else net->answer(0, "body");
        // These come after the first completion or error, so neither one may add to heard.
        net->fail(0, true);
        net->answer(0, "late");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], failFirst ? "error" : "complete:body");
    }
}

TEST_F(LoadXmlTest, TextThatIsNotXmlIsRefusedWithTheFixedMessage) {
    EXPECT_EQ(XMLAsset::createXML("<a><b>1</b></a>")->name(), "a");
    // Unbalanced tags, plain text and null must all be refused.
    for (const rt::Value& bad : {rt::Value("<a><b></a>"), rt::Value("plain words"), rt::Value::null()}) {
        try {
            XMLAsset::createXML(bad);
            FAIL() << "accepted " << bad.toString();
        } catch (const rt::Error& e) {
            // rfind with position 0 only checks that the message starts with XMLAsset::INVALID.
            // Text after that prefix may vary.
            EXPECT_EQ(std::string(e.what()).rfind(XMLAsset::INVALID, 0), 0u) << e.what();
        }
    }
}

}  // namespace

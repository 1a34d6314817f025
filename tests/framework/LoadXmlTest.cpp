// Data files: loadXML over a fake transport, the text store and the requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/HTTP.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/XMLAsset.h"
#include "rt/core/Trace.h"
#include "rt/io/BackgroundWork.h"
#include "rt/system/Loop.h"
#include "rt/io/URLVariables.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/Math.h"
#include "support/FakeTransport.h"
#include "support/FrameworkFixture.h"
#include "support/TraceCapture.h"

using namespace marbek;
using marbek::testing::FakeTransport;
using marbek::testing::FrameworkTest;

namespace {

struct LoadXmlTest : FrameworkTest {
    FakeTransport net;
    // Answers request i; the list is parsed on the background worker, and
    // what it built is stored by the frame that follows.
    void answerAndParse(size_t i, const std::string& body) {
        net.answer(i, body);
        ASSERT_TRUE(rt::background::waitIdle(10000));
        rt::Loop::instance().pump();
    }
    rt::RandomSource previousRandom;
    void SetUp() override {
        FrameworkTest::SetUp();
        previousRandom = rt::setRandomSource(rt::scriptedRandom({0.25}));
    }
    void TearDown() override {
        rt::setRandomSource(previousRandom);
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
    const std::vector<Case> cases = {
        {"gameconfig", "", "assets/xml/gameconfig.xml?0.25", "OBJ_GAMECONFIG"},
        {"moregame", "http://marbek.example/moregames/1006/", "http://marbek.example/moregames/1006/moregame.xml?0.25",
         "OBJ_MOREGAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net.requests.clear();
        int calls = 0;
        size_t arguments = 99;
        auto done = rt::fn([&](const rt::Args& a) {
            ++calls;
            arguments = a.size();
        });
        int progress = 0;
        ctrl->LoadControl()->loadXML(c.name, done, rt::fn([&] { ++progress; }), c.base);
        ASSERT_EQ(net.requests.size(), 1u);
        EXPECT_EQ(net.requests[0].url, c.url);
        EXPECT_EQ(net.requests[0].method, "GET");
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(JEmbedClassPbjData::stored(c.key));
        answerAndParse(0, "<root><r><gameid>7</gameid></r></root>");
        EXPECT_EQ(JEmbedClassPbjData::stored(c.key), "<root><r><gameid>7</gameid></r></root>");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(arguments, 0u);
        EXPECT_EQ(progress, 0);
    }
    auto tree = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_GAMECONFIG);
    EXPECT_EQ(tree->name(), "root");
    EXPECT_EQ(tree->elements()[0]->childText("gameid"), "7");
}

TEST_F(LoadXmlTest, TheFetchThatCompletesLastIsKept) {
    ctrl->LoadControl()->loadXML("task", rt::fn([] {}));
    ctrl->LoadControl()->loadXML("task", rt::fn([] {}));
    net.answer(1, "<second/>");
    answerAndParse(0, "<first/>");
    EXPECT_EQ(JEmbedClassPbjData::stored("OBJ_TASK"), "<first/>");
}

TEST_F(LoadXmlTest, AFailedFetchCallsNothingAndNamesTheFile) {
    for (bool security : {false, true}) {
        SCOPED_TRACE(security ? "security error" : "I/O error");
        net.requests.clear();
        marbek::testing::TraceCapture trace;
        int calls = 0;
        ctrl->LoadControl()->loadXML("gameconfig", rt::fn([&] { ++calls; }), rt::fn([&] { ++calls; }));
        net.fail(0, security);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(JEmbedClassPbjData::stored("OBJ_GAMECONFIG"));
        EXPECT_TRUE(trace.contains("assets/xml/gameconfig.xml")) << "no line names the missing file";
    }
}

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
        request->data = rt::Object::make({{"a", 1}, {"b", "x"}});
        request->onComplete = rt::fn([&](rt::Value d) { got = d.toString(); });
        request->load("http://marbek.example/ping");
        request->load();
    }  // nobody keeps the request: it must live until its answer
    ASSERT_EQ(net.requests.size(), 2u);
    EXPECT_EQ(net.requests[1].url, "http://marbek.example/ping");
    auto vars = net.requests[0].data.as<rt::URLVariables>();
    ASSERT_TRUE(vars);
    EXPECT_EQ(vars->toString(), "a=1&b=x");
    net.answer(1, "pong");
    EXPECT_EQ(got, "pong");
}

// A request hears six loader events: open, progress and status are only
// signs of life, and the first completion or error ends it, so nothing that
// arrives afterwards reaches its callbacks.
TEST_F(LoadXmlTest, HttpEndsOnItsFirstAnswerAndIgnoresSignsOfLife) {
    for (bool failFirst : {false, true}) {
        SCOPED_TRACE(failFirst ? "error first" : "completion first");
        net.requests.clear();
        std::vector<std::string> heard;
        auto request = HTTP::make();
        request->onComplete = rt::fn([&](rt::Value d) { heard.push_back("complete:" + d.toString()); });
        request->onError = rt::fn([&] { heard.push_back("error"); });
        request->load("http://marbek.example/file.xml");
        ASSERT_EQ(net.requests.size(), 1u);
        auto loader = net.requests[0].loader;
        loader->dispatchEvent(rt::Event::OPEN);
        loader->dispatchEvent(std::make_shared<rt::ProgressEvent>(rt::ProgressEvent::PROGRESS, false, false, 10, 20));
        loader->dispatchEvent(std::make_shared<rt::HTTPStatusEvent>(rt::HTTPStatusEvent::HTTP_STATUS, false, false, 404));
        EXPECT_TRUE(heard.empty()) << "a sign of life ended the request";
        if (failFirst) net.fail(0);
        else net.answer(0, "body");
        net.fail(0, true);
        net.answer(0, "late");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], failFirst ? "error" : "complete:body");
    }
}

TEST_F(LoadXmlTest, TextThatIsNotXmlIsRefusedWithTheFixedMessage) {
    EXPECT_EQ(XMLAsset::createXML("<a><b>1</b></a>")->name(), "a");
    for (const rt::Value& bad : {rt::Value("<a><b></a>"), rt::Value("plain words"), rt::Value::null()}) {
        try {
            XMLAsset::createXML(bad);
            FAIL() << "accepted " << bad.toString();
        } catch (const rt::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(XMLAsset::INVALID, 0), 0u) << e.what();
        }
    }
}

}  // namespace

// The plug-in base: elementary tweens, rounding, kills, activation, the
// tween's use of plug-ins and the events it sends them.
#include "TweenTestSupport.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

using namespace tween;
using namespace marbek::testing;

namespace {

// Tweens the target's "probe" property (the base behaviour), with its
// protected steps open to the tests and hooks that count.
class ProbePlugin : public TweenPlugin {
public:
    // propName is the vars key this plug-in claims. overwriteProps lists the names a newer tween
    // can take from it.
    ProbePlugin() {
        propName = "probe";
        overwriteProps = {"probe"};
    }
    using TweenPlugin::addTween;
    using TweenPlugin::updateTweens;
};

class HookedPlugin : public TweenPlugin {
public:
    // Shared by every HookedPlugin instance and cleared in SetUp, so each test sees only its own
    // hook calls.
    static inline std::vector<std::string> log;
    HookedPlugin() {
        propName = "hooked";
        overwriteProps = {"hooked"};
        onEnable = [] { log.push_back("enable"); };
        onDisable = [] { log.push_back("disable"); };
        onComplete = [] { log.push_back("complete"); };
    }
};

class FirstPlugin : public TweenPlugin {
public:
    static inline int allPropsCalls = 0;
    FirstPlugin() {
        propName = "first";
        overwriteProps = {"first"};
        // A nonzero priority makes the tween sort its records so this plug-in's comes first, and
        // it triggers onInitAllProps, as the priority test checks.
        priority = 5;
        onInitAllProps = [] { ++allPropsCalls; };
    }
};

class DecliningPlugin : public TweenPlugin {
public:
    DecliningPlugin() {
        propName = "declined";
        overwriteProps = {"declined"};
    }
    // Returning false declines the property, so the tween tweens "declined" as an ordinary
    // property instead.
    bool onInitTween(const rt::ObjectPtr&, const rt::Value&, Tween&) override { return false; }
};

// Another class under the key "probe".
class OtherProbePlugin : public ProbePlugin {};

const std::shared_ptr<PluginClass>& probeClass() { return PluginClass::of<ProbePlugin>("ProbePlugin"); }
const std::shared_ptr<PluginClass>& otherProbeClass() {
    return PluginClass::of<OtherProbePlugin>("OtherProbePlugin");
}

}  // namespace

class PluginTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        HookedPlugin::log.clear();
        FirstPlugin::allPropsCalls = 0;
        // The trailing empty object has no plug-in API and is skipped, which leaves four
        // registered keys.
        TweenPlugin::activate({rt::Value(probeClass()), rt::Value(PluginClass::of<HookedPlugin>("HookedPlugin")),
                               rt::Value(PluginClass::of<FirstPlugin>("FirstPlugin")),
                               rt::Value(PluginClass::of<DecliningPlugin>("DecliningPlugin")), rt::Value(obj({}))});
    }
};

TEST_F(PluginTest, AddTweenTakesNumbersAsEndsAndTextsAsAmounts) {
    struct Case {
        rt::Value end;
        size_t records;
        double written;  // at factor 1
    } cases[] = {{100, 0, 100}, {20, 1, 20}, {"20", 1, 120}, {rt::Value::null(), 0, 100}, {rt::Value(), 0, 100}};
    for (const auto& c : cases) {
        auto target = obj({{"v", 100}});
        ProbePlugin p;
        p.addTween(target, "v", 100, c.end);
        EXPECT_EQ(p._tweens.size(), c.records) << c.end;
        p.updateTweens(1);
        EXPECT_EQ(num(target, "v"), c.written) << c.end;
    }
    // A change that is not a number is not 0: it is kept.
    ProbePlugin p;
    // Start 0 with end "abc" makes a change that is not a number; it is still kept as a record
    // rather than dropped as a zero change.
    p.addTween(obj({}), "v", 0, "abc");
    EXPECT_EQ(p._tweens.size(), 1u);
    EXPECT_EQ(p._tweens[0]->name, "v");
}

TEST_F(PluginTest, RoundingWritesWholeNumbersHalvesAwayFromZero) {
    struct Case {
        double factor;
        double written;
    } cases[] = {{0.5, 1}, {-0.5, -1}, {0.49, 0}, {-1.5, -2}, {2.5, 3}, {0, 0}, {-0.49, 0}};
    auto target = obj({{"v", 0}});
    ProbePlugin p;
    p.round = true;
    p.addTween(target, "v", 0, 1);
    for (const auto& c : cases) {
        p.updateTweens(c.factor);
        EXPECT_EQ(target->get("v").toNumber(), c.written) << c.factor;
        EXPECT_TRUE(target->get("v").isInt()) << c.factor;
    }
}

TEST_F(PluginTest, KillPropsDropsOnlyNamedProperties) {
    auto target = obj({{"a", 0}, {"b", 0}});
    ProbePlugin p;
    p.overwriteProps = {"a", "b"};
    p.addTween(target, "a", 0, 10);
    p.addTween(target, "b", 0, 10);
    // A name the plug-in does not own leaves both its names and its records untouched.
    p.killProps({"c"});
    EXPECT_EQ(p.overwriteProps, (NameList{"a", "b"}));
    EXPECT_EQ(p._tweens.size(), 2u);
    p.killProps({"a"});
    EXPECT_EQ(p.overwriteProps, NameList{"b"});
    // Only b's record is left, so at factor 1 a stays at 0 and b reaches 10.
    p.updateTweens(1);
    EXPECT_EQ(num(target, "a"), 0);
    EXPECT_EQ(num(target, "b"), 10);
}

TEST_F(PluginTest, ActivationRegistersByKeyAndSkipsValuesWithoutAnApi) {
    EXPECT_EQ(Tween::plugins.size(), 4u);
    EXPECT_TRUE(Tween::onPluginEvent);
    const auto before = Tween::plugins;
    // Activating the same list again changes nothing in the registry.
    TweenPlugin::activate({rt::Value(probeClass()), rt::Value(PluginClass::of<HookedPlugin>("HookedPlugin")),
                           rt::Value(PluginClass::of<FirstPlugin>("FirstPlugin")),
                           rt::Value(PluginClass::of<DecliningPlugin>("DecliningPlugin")), rt::Value(obj({}))});
    EXPECT_EQ(Tween::plugins, before);
    // Of two classes with one key, the one nearer the start of the list wins.
    TweenPlugin::activate({rt::Value(otherProbeClass()), rt::Value(probeClass())});
    EXPECT_EQ(Tween::plugins.at("probe"), otherProbeClass());
}

TEST_F(PluginTest, TweenHandsItsKeyToAPluginOrTweensADeclinedKeyItself) {
    auto target = obj({{"probe", 0}, {"declined", 0}});
    // Linear over 4 frames, so after 2 frames each property is half way: 40 gives 20 and 8 gives
    // 4, whether the plug-in or the tween writes it.
    auto tw = Tween::to(target, 4, obj({{"probe", 40}, {"declined", 8}, {"useFrames", true}, {"ease", linear()}}));
    frames(2);
    EXPECT_EQ(num(target, "probe"), 20);
    EXPECT_EQ(num(target, "declined"), 4);
    ASSERT_TRUE(tw->propTweenLookup.has("probe"));
    EXPECT_TRUE((*tw->propTweenLookup.find("probe"))->isPlugin);
    EXPECT_FALSE((*tw->propTweenLookup.find("declined"))->isPlugin);
    EXPECT_TRUE(tw->_hasPlugins);
    EXPECT_EQ(FirstPlugin::allPropsCalls, 0);  // no plug-in with a priority: no sort
}

TEST_F(PluginTest, PriorityPutsAPluginFirstAndSendsInitAllProps) {
    auto target = obj({{"probe", 0}, {"first", 0}, {"x", 0}});
    auto tw = Tween::to(target, 4, obj({{"first", 4}, {"probe", 4}, {"x", 4}, {"useFrames", true}}));
    frames(1);
    EXPECT_EQ(FirstPlugin::allPropsCalls, 1);
    ASSERT_TRUE(tw->cachedPT1);
    EXPECT_EQ(tw->cachedPT1->name, "first");
    // cachedPT1 heads a doubly linked list of records: the head has no previous node and its next
    // node points back to it.
    EXPECT_FALSE(tw->cachedPT1->prevNode.lock());
    EXPECT_EQ(tw->cachedPT1->nextNode->prevNode.lock(), tw->cachedPT1);
    int records = 0;
    for (auto pt = tw->cachedPT1; pt; pt = pt->nextNode) ++records;
    EXPECT_EQ(records, 3);
}

TEST_F(PluginTest, PluginHooksHearEnableDisableAndCompletion) {
    auto target = obj({{"hooked", 0}, {"x", 0}});
    auto tw = Tween::to(target, 4, obj({{"hooked", 4}, {"x", 4}, {"useFrames", true}}));
    frames(1);
    EXPECT_TRUE(tw->_notifyPluginsOfEnabled);
    // kill sends "disable" and setEnabled(true) sends "enable". Running to the end then sends
    // "complete" followed by "disable".
    tw->kill();
    tw->setEnabled(true);
    EXPECT_EQ(HookedPlugin::log, (std::vector<std::string>{"disable", "enable"}));
    frames(4);
    EXPECT_EQ(HookedPlugin::log, (std::vector<std::string>{"disable", "enable", "complete", "disable"}));
    // Killing the plug-in's property unlinks its record and tells it.
    HookedPlugin::log.clear();
    auto again = Tween::to(target, 4, obj({{"hooked", 0}, {"x", 0}, {"useFrames", true}}));
    frames(1);
    // Only the plug-in's property is killed, so its record is unlinked and the plug-in hears
    // "disable", while the x record keeps the tween alive.
    again->killVars(rt::Value(obj({{"hooked", true}})));
    EXPECT_EQ(HookedPlugin::log, std::vector<std::string>{"disable"});
    EXPECT_FALSE(again->propTweenLookup.has("hooked"));
    EXPECT_FALSE(again->gc);
}

// One kill can name a plug-in's properties around an ordinary property that
// sits next to the plug-in's record: the ordinary record, once taken out,
// stays out, whatever order the names come in.
TEST_F(PluginTest, KilledRecordsStayOutWhenOneKillEmptiesAPluginAroundThem) {
    struct Case {
        const char* name;
        std::vector<std::string> killed;
    } cases[] = {{"path, then a, then path", {"x", "a", "y"}},
                 {"a first", {"a", "x", "y"}},
                 {"a last", {"x", "y", "a"}}};
    for (const auto& c : cases) {
        // SetUp is not rerun between cases, so the loop and engine are reset directly to give each
        // case fresh frames and no leftover tweens.
        rt::Loop::instance().resetForTests();
        resetEngineForTests();
        auto target = obj({{"a", 0}, {"x", 0}, {"y", 0}, {"z", 0}});
        auto path = rt::Value(rt::Array::make({rt::Value(obj({{"x", 100}, {"y", 100}}))}));
        // Records run newest first: z, the path, a.
        auto tw = ExtendedTween::to(target, 10,
                                    obj({{"a", 100}, {"bezier", path}, {"z", 100}, {"ease", linear()}, {"useFrames", true}}));
        // After 3 of 10 linear frames z is at 30. The values of a, x and y read right after the
        // kill must then stay frozen.
        frames(3);
        tw->killProperties(c.killed);
        const double a = num(target, "a"), x = num(target, "x"), y = num(target, "y");
        frames(3);
        EXPECT_EQ(num(target, "a"), a) << c.name;
        EXPECT_EQ(num(target, "x"), x) << c.name;
        EXPECT_EQ(num(target, "y"), y) << c.name;
        // z, the only record left, keeps running: 6 of 10 linear frames give 60.
        EXPECT_EQ(num(target, "z"), 60) << c.name;
        int records = 0;
        for (PropTweenPtr pt = tw->cachedPT1; pt; pt = pt->nextNode) ++records;
        // Only z's record remains linked, whatever order the killed names came in.
        EXPECT_EQ(records, 1) << c.name;
    }
}

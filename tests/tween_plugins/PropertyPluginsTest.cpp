// The property plug-ins: visibility at the end, movie-clip frames and
// labels, rounding after the other plug-ins, sound volume, colours per
// channel and arrays, plus the registration of the whole plug-in set.
#include <cmath>

#include "PluginTestSupport.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/sound/Sound.h"
#include "tween/plugins/EndArrayPlugin.h"
#include "tween/plugins/FramePlugin.h"
#include "tween/plugins/HexColorsPlugin.h"
#include "tween/PluginClass.h"
#include "tween/plugins/RoundPropsPlugin.h"

using namespace tween;
using namespace marbek::testing;

namespace {

// Builds a clip over a fresh timeline of frameCount empty frames; labels are stored in the order
// given, so a repeated name keeps both entries with the later frame after the earlier one.
rt::MovieClipPtr clip(int frameCount, std::vector<rt::TimelineLabel> labels = {}) {
    auto tl = std::make_shared<rt::Timeline>();
    for (int i = 0; i < frameCount; ++i) tl->addFrame();
    tl->labels = std::move(labels);
    return rt::MovieClip::make(tl);
}

// Reaches 1 halfway and stays there.
const rt::FunctionPtr& earlyEnd() {
    // The ease takes (t, b, c, d) and returns the ratio itself, ignoring b and c: with d = 4, t =
    // 2 already gives min(1, 1) = 1, so frames 2 and 3 sit at ratio 1 before the tween ends.
    static const rt::FunctionPtr f = rt::fn([](double t, double, double, double d) { return std::min(1.0, 2 * t / d); });
    return f;
}

// A mono 16-bit WAV of silence at 8 kHz.
std::vector<uint8_t> silentWav(int ms) {
    // Two bytes per sample: 1000 ms gives 8000 * 2 * 1000 / 1000 = 16000 data bytes; ms is
    // multiplied before dividing, so lengths under a second are not cut to zero.
    const uint32_t rate = 8000, dataSize = rate * 2 * uint32_t(ms) / 1000;
    // The 44-byte header comes before the samples, and zero bytes are silence for signed 16-bit
    // PCM.
    std::vector<uint8_t> b(44 + dataSize, 0);
    // Writes v little-endian in the given number of bytes, as the RIFF format requires.
    auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    auto tag = [&b](size_t at, const char* t) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(t[i]);
    };
    tag(0, "RIFF");
    // The RIFF size counts everything after this field: the remaining 36 header bytes plus the
    // data.
    put(4, 36 + dataSize, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    // A format chunk of 16 bytes, the plain PCM layout.
    put(16, 16, 4);
    put(20, 1, 2);  // PCM
    put(22, 1, 2);  // mono
    put(24, rate, 4);
    // Byte rate is sample rate times the 2-byte frame; then block align 2 and 16 bits per sample.
    put(28, rate * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    tag(36, "data");
    put(40, dataSize, 4);
    return b;
}

std::shared_ptr<rt::Array> arr(std::initializer_list<rt::Value> items) { return rt::Array::make(items); }

}  // namespace

class PropertyPluginsTest : public PluginsTest {};

// The engine reset leaves Tween::plugins empty, so the first ExtendedTween::to has to register the
// set itself; the size check rules out any key beyond those listed, and each plug-in's construct()
// must report the key it is filed under.
TEST_F(PropertyPluginsTest, ExtendedTweenRegistersTheWholePluginSet) {
    resetEngineForTests();
    EXPECT_TRUE(Tween::plugins.empty());
    ExtendedTween::to(rt::Value(obj({})), 1, rt::Value(obj({})));
    const char* keys[] = {"autoAlpha",   "endArray",        "frame",          "removeTint",       "tint",
                          "visible",     "volume",          "bevelFilter",    "bezier",           "bezierThrough",
                          "blurFilter",  "colorMatrixFilter", "colorTransform", "dropShadowFilter", "frameLabel",
                          "glowFilter",  "hexColors",       "roundProps",     "shortRotation"};
    EXPECT_EQ(Tween::plugins.size(), std::size(keys));
    for (const char* key : keys) {
        auto it = Tween::plugins.find(key);
        ASSERT_NE(it, Tween::plugins.end()) << key;
        EXPECT_EQ(it->second->construct()->propName, key);
    }
}

// Visible changes only when the tween completes, not when the eased ratio reaches 1: earlyEnd hits
// 1 at frame 2 and Back::easeOut overshoots before settling, yet both keep the initial value
// through frame 3.
TEST_F(PropertyPluginsTest, VisibleIsAppliedOnlyOnTheLastFrame) {
    struct Case {
        const char* name;
        bool initial;
        bool value;
        rt::FunctionPtr ease;
    } cases[] = {
        {"linear", true, false, linear()},
        {"ease at 1 from halfway", true, false, earlyEnd()},
        {"overshooting ease", true, false, Back::easeOut()},
        {"shown at the end", false, true, linear()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto sprite = rt::Sprite::make();
        sprite->setVisible(c.initial);
        auto tw = linearTween(sprite, 4, "visible", c.value, {{"ease", rt::Value(c.ease)}});
        for (int k = 1; k <= 3; ++k) {
            frames(1);
            EXPECT_EQ(sprite->visible(), c.initial) << "frame " << k;
        }
        frames(1);
        EXPECT_EQ(sprite->visible(), c.value);
        // After the fourth frame has applied the value, the finished tween is marked for
        // collection.
        EXPECT_TRUE(tw->gc);
    }
}

// The clip was playing but stays stopped after each frame; going from 1 to 10 over 18 frames gives
// 1 + 9k/18 = 1 + k/2, so k = 1 gives 1.5, shown as 2, and k = 18 gives 10.
TEST_F(PropertyPluginsTest, FrameStepsInWholeFramesAndHoldsTheClip) {
    auto mc = clip(20);
    mc->play();
    auto tw = linearTween(mc, 18, "frame", 10);
    for (int k = 1; k <= 18; ++k) {
        frames(1);
        // 1 + k/2 frames, halves rounded up.
        EXPECT_EQ(mc->currentFrame(), rt::roundHalfAway(1 + k * 0.5)) << "after " << k << " frames";
        EXPECT_FALSE(mc->isPlaying());
    }
    EXPECT_EQ(mc->currentFrame(), 10);

    // A number written as text is a relative amount.
    auto second = clip(20);
    second->gotoAndStop(3);
    // From frame 3, the text "5" adds 5, so the two-frame tween ends on 8.
    linearTween(second, 2, "frame", "5");
    frames(2);
    EXPECT_EQ(second->currentFrame(), 8);
}

// On a target that is not a clip, frame stays an ordinary property: after 1 of 2 frames it reads 1
// + (10 - 1)/2 = 5.5, unrounded. A value that is not a number leaves the clip at frame 1 with no
// plug-in.
TEST_F(PropertyPluginsTest, FrameDeclinesWhatIsNotAClipOrNotANumber) {
    auto plain = obj({{"frame", 1}});
    auto onPlain = linearTween(plain, 2, "frame", 10);
    auto mc = clip(20);
    auto notANumber = linearTween(mc, 2, "frame", "abc");
    frames(1);
    EXPECT_EQ(pluginFor(*onPlain, "frame"), nullptr);
    EXPECT_EQ(num(plain, "frame"), 5.5) << "an ordinary property is not rounded";
    EXPECT_EQ(pluginFor(*notANumber, "frame"), nullptr);
    EXPECT_EQ(mc->currentFrame(), 1);
}

// Label a is at both 5 and 12 and resolves to 12. An unknown label, and start, which names the
// frame the clip is already on, give no record, and the clip stays at 1. records counts the
// plug-in's own _tweens.
TEST_F(PropertyPluginsTest, FrameLabelGoesToTheLastLabelOfTheNameOrStays) {
    struct Case {
        const char* label;
        int endFrame;
        size_t records;
    } cases[] = {{"b", 8, 1}, {"a", 12, 1}, {"missing", 1, 0}, {"start", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        auto mc = clip(20, {{"start", 1}, {"a", 5}, {"b", 8}, {"a", 12}});
        mc->play();
        auto tw = linearTween(mc, 4, "frameLabel", c.label);
        frames(1);
        // The label plug-in is found under "frame", not "frameLabel"; even with no records it
        // exists and holds the clip.
        auto* plugin = pluginFor(*tw, "frame");
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->_tweens.size(), c.records);
        EXPECT_FALSE(mc->isPlaying()) << "the clip is held on its frame";
        frames(3);
        EXPECT_EQ(mc->currentFrame(), c.endFrame);
    }
    // A plain object has no timeline, so it declines the label key.
    auto plain = obj({});
    auto declined = linearTween(plain, 2, "frameLabel", "a");
    frames(1);
    EXPECT_EQ(pluginFor(*declined, "frameLabel"), nullptr);
}

// x and y go from 0 to 10 over 4 frames, so both are 2.5 after one frame; only x is listed, so it
// becomes 3 while y stays 2.5. rotation is driven by shortRotation to 25, which is 6.25 after one
// frame; that plug-in's round flag is set, giving 6.
TEST_F(PropertyPluginsTest, RoundPropsTakesOverOrdinaryRecordsAfterEveryOtherPlugin) {
    auto target = obj({{"x", 0}, {"y", 0}, {"rotation", 0}});
    auto tw = linearTween(target, 4, "roundProps", rt::Value(arr({"x", "rotation"})),
                          {{"x", 10}, {"y", 10}, {"shortRotation", rt::Value(obj({{"rotation", 25}}))}});
    frames(1);
    EXPECT_EQ(target->get("x").toNumber(), 3);  // 2.5
    EXPECT_TRUE(target->get("x").isInt());
    EXPECT_EQ(num(target, "y"), 2.5);
    EXPECT_EQ(target->get("rotation").toNumber(), 6);  // 6.25
    EXPECT_TRUE(target->get("rotation").isInt());

    // The rounding plug-in's record runs last; "x" now leads to it.
    PropTweenPtr last;
    int records = 0;
    // Walks the tween's records from cachedPT1 along nextNode; the ordinary x record is gone from
    // this chain, which leaves three.
    for (PropTweenPtr pt = tw->cachedPT1; pt; pt = pt->nextNode, ++records) last = pt;
    EXPECT_EQ(records, 3);  // y, shortRotation, roundProps
    ASSERT_TRUE(last && last->isPlugin);
    EXPECT_NE(dynamic_cast<RoundPropsPlugin*>(last->plugin()), nullptr);
    // The lookup entry for x now points at the rounding plug-in's record.
    EXPECT_EQ(*tw->propTweenLookup.find("x"), last);
    EXPECT_TRUE(pluginFor(*tw, "rotation")->round);
    // At the end the values land exactly on their targets, 10 and 25.
    frames(3);
    EXPECT_EQ(num(target, "x"), 10);
    EXPECT_EQ(num(target, "rotation"), 25);
}

// One bezier record drives both x and y, so listing only y marks the whole bezier plug-in for
// rounding, and x comes out an integer as well.
TEST_F(PropertyPluginsTest, RoundPropsMarksAPluginOfSeveralProperties) {
    auto target = obj({{"x", 0}, {"y", 0}});
    auto path = rt::Array::make({rt::Value(obj({{"x", 100}, {"y", 30}}))});
    auto tw = linearTween(target, 3, "bezier", rt::Value(path), {{"roundProps", rt::Value(arr({"y"}))}});
    frames(1);
    auto* bezier = pluginFor(*tw, "y");
    ASSERT_NE(bezier, nullptr);
    EXPECT_TRUE(bezier->round);
    EXPECT_TRUE(target->get("y").isInt());
    EXPECT_TRUE(target->get("x").isInt());
}

// A 5 s silent sound keeps the channel alive through the tween. Volume goes from the channel's
// start of 1 to 0.2 in 4 frames: 1 + (0.2 - 1) * 2/4 = 0.6 after two.
TEST_F(PropertyPluginsTest, VolumeIsWrittenBackToTheChannelEveryFrame) {
    rt::Loop::instance().resetForTests();
    auto sound = rt::Sound::fromBytes(silentWav(5000), "loop");
    auto channel = sound->play();
    ASSERT_TRUE(channel);
    auto tw = linearTween(channel, 4, "volume", 0.2);
    frames(2);
    ASSERT_NE(pluginFor(*tw, "volume"), nullptr);
    EXPECT_DOUBLE_EQ(channel->soundTransform()->volume, 0.6);
    frames(2);
    EXPECT_DOUBLE_EQ(channel->soundTransform()->volume, 0.2);
    channel->stop();

    // Declined: a target with a volume of its own, one without a sound
    // transform, and a value that is not a number.
    struct Case {
        const char* name;
        rt::ObjectPtr target;
        rt::Value value;
    } cases[] = {
        {"own volume", obj({{"volume", 1}, {"soundTransform", rt::Value(rt::SoundTransform::make())}}), 0.5},
        {"no sound transform", obj({{"x", 0}}), 0.5},
        {"not a number", obj({{"soundTransform", rt::Value(rt::SoundTransform::make())}}), "loud"},
    };
    // The plug-in needs a sound transform, no volume of the target's own, and a numeric value;
    // each case breaks one of these and must leave no plug-in under volume.
    for (const auto& c : cases) {
        auto declined = linearTween(c.target, 2, "volume", c.value);
        frames(1);
        EXPECT_EQ(pluginFor(*declined, "volume"), nullptr) << c.name;
    }
}

// Drives the plug-in directly: onInitTween reads the start colour from the target, and
// setChangeFactor writes start + (end - start) * factor for each 8-bit channel. From 0xFF0000 to
// 0x0000FF at 0.5, red and blue become 127.5, truncated to 0x7F, giving 0x7F007F. Equal colours
// give no record and no change.
TEST_F(PropertyPluginsTest, HexColorsTweensEachChannel) {
    struct Case {
        uint32_t start, end;
        double factor;
        int32_t written;
        size_t records;
    } cases[] = {
        {0xFF0000, 0x0000FF, 0.5, 0x7F007F, 1},  // 127.5 truncated
        {0x00FF00, 0x000000, 0.25, 0x00BF00, 1},
        {0x102030, 0x102030, 0.5, 0x102030, 0},
        // Channels are not clamped: an overshoot carries into the next channel.
        {0x000000, 0x0000FF, 2, 0x0001FE, 1},
    };
    for (const auto& c : cases) {
        auto target = obj({{"color", c.start}});
        auto value = obj({{"color", c.end}});
        HexColorsPlugin plugin;
        // A throwaway tween with empty vars fills onInitTween's tween argument.
        auto tw = Tween::to(rt::Value(obj({})), 1, rt::Value(obj({})));
        ASSERT_TRUE(plugin.onInitTween(target, rt::Value(value), *tw));
        EXPECT_EQ(plugin.colors().size(), c.records);
        plugin.setChangeFactor(c.factor);
        // With factor 2 from 0 to 0xFF, blue reaches 510 = 0x1FE, and its ninth bit lands in
        // green.
        EXPECT_EQ(target->get("color").toInt32(), c.written) << std::hex << c.start << " to " << c.end;
    }

    // Through a tween, and a kill of one property keeps the other.
    auto target = obj({{"a", 0xFF0000}, {"b", 0x000000}});
    auto tw = linearTween(target, 2, "hexColors", rt::Value(obj({{"a", 0x0000FF}, {"b", 0x00FF00}})));
    frames(1);
    EXPECT_EQ(num(target, "a"), 0x7F007F);
    EXPECT_EQ(num(target, "b"), 0x007F00);
    // After the kill, the second frame finishes a at 0x0000FF, while b keeps the halfway 0x007F00
    // it got on the first frame.
    tw->killVars(rt::Value(obj({{"b", true}})));
    frames(1);
    EXPECT_EQ(num(target, "a"), 0x0000FF);
    EXPECT_EQ(num(target, "b"), 0x007F00);
}

// An index is tweened only where both arrays hold it and the start entry is not null. A shorter
// end leaves index 2 at 5, a longer end adds nothing, and a null start entry stays null. Halfway
// is start + (end - start)/2, so 0 to 20 gives 10.
TEST_F(PropertyPluginsTest, EndArrayTweensOnlyEntriesBothArraysHold) {
    struct Case {
        const char* name;
        std::shared_ptr<rt::Array> start;
        std::shared_ptr<rt::Array> end;
        std::vector<rt::Value> half;
    } cases[] = {
        {"shorter end", arr({0, 0, 5}), arr({10, 20}), {5, 10, 5}},
        {"null start entry", arr({rt::Value::null(), 0}), arr({10, 20}), {rt::Value::null(), 10}},
        {"longer end", arr({0}), arr({10, 20, 30}), {5}},
        {"equal entries", arr({4, 0}), arr({4, 8}), {4, 4}},
    };
    // deleteIndex leaves a hole at 1 without moving later entries, so index 2 still holds 30.
    auto holed = arr({10, 20, 30});
    holed->deleteIndex(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        linearTween(c.start, 2, "endArray", rt::Value(c.end));
        frames(1);
        ASSERT_EQ(c.start->length(), c.half.size());
        // Loose equality lets the null entry match the expected null.
        for (size_t i = 0; i < c.half.size(); ++i) EXPECT_TRUE(c.start->getIndex(i).looseEquals(c.half[i])) << i;
    }
    // A hole in the end array is no destination: the entry is left alone.
    auto start = arr({0, 7, 0});
    linearTween(start, 2, "endArray", rt::Value(holed));
    frames(2);
    EXPECT_EQ(start->getIndex(0).toNumber(), 10);
    EXPECT_EQ(start->getIndex(1).toNumber(), 7);
    EXPECT_EQ(start->getIndex(2).toNumber(), 30);
    // Not arrays: declined.
    auto plain = obj({{"endArray", 0}});
    auto declined = linearTween(plain, 2, "endArray", rt::Value(arr({1})));
    frames(1);
    EXPECT_EQ(pluginFor(*declined, "endArray"), nullptr);
}

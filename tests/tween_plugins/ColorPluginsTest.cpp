// The colour plug-ins: tint, remove-tint and colour-transform fields with
// their shortcuts, always through a copy of the object's colour transform
// that is assigned back.
#include "PluginTestSupport.h"
#include "rt/display/ColorTransform.h"
#include "rt/display/Sprite.h"

using namespace tween;
using namespace marbek::testing;

namespace {

using CT = rt::ColorTransformData;

// Builds a transform fully tinted to rgb through setColor, with the given alpha multiplier, to
// serve as the expected end of the tint cases.
CT tinted(uint32_t rgb, double alpha = 1) {
    CT ct;
    ct.setColor(rgb);
    ct.alphaMultiplier = alpha;
    return ct;
}

// Arguments follow the eight fields in this order: the red, green, blue and alpha multipliers,
// then the red, green, blue and alpha offsets.
CT fields(double rm, double gm, double bm, double am, double ro, double go, double bo, double ao) {
    return CT{rm, gm, bm, am, ro, go, bo, ao};
}

// Averages each field, which is where a linear tween of two frames stands after its first frame.
CT halfway(const CT& a, const CT& b) {
    return CT{(a.redMultiplier + b.redMultiplier) / 2, (a.greenMultiplier + b.greenMultiplier) / 2,
              (a.blueMultiplier + b.blueMultiplier) / 2, (a.alphaMultiplier + b.alphaMultiplier) / 2,
              (a.redOffset + b.redOffset) / 2,         (a.greenOffset + b.greenOffset) / 2,
              (a.blueOffset + b.blueOffset) / 2,       (a.alphaOffset + b.alphaOffset) / 2};
}

// Compares all eight fields within 1e-9 and tags each failure with the field name and the moment,
// so one bad field does not hide the others.
void expectColorTransform(const CT& actual, const CT& expected, const char* when) {
    const double a[] = {actual.redMultiplier, actual.greenMultiplier, actual.blueMultiplier, actual.alphaMultiplier,
                        actual.redOffset,     actual.greenOffset,     actual.blueOffset,     actual.alphaOffset};
    const double e[] = {expected.redMultiplier, expected.greenMultiplier, expected.blueMultiplier,
                        expected.alphaMultiplier, expected.redOffset,     expected.greenOffset,
                        expected.blueOffset,     expected.alphaOffset};
    const char* names[] = {"rm", "gm", "bm", "am", "ro", "go", "bo", "ao"};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(a[i], e[i], 1e-9) << names[i] << " " << when;
}

}  // namespace

class ColorPluginsTest : public PluginsTest {};

TEST_F(ColorPluginsTest, TintRemoveTintAndColorTransformReachTheirEnds) {
    // In every case, records equals the number of the eight fields that differ between initial and
    // end. Brightness 0 changes only the three multipliers, hence 3. A full red tint sets the
    // three multipliers to 0 and the red offset to 255, hence 4. Brightness 1.5 halves the
    // multipliers and puts 127.5 in the three colour offsets, hence 6.
    struct Case {
        const char* name;
        CT initial;
        const char* key;
        rt::Value value;
        CT end;
        size_t records;
    } cases[] = {
        {"tint red, transparency kept", fields(1, 1, 1, 0.6, 0, 0, 0, 0), "tint", 0xFF0000, tinted(0xFF0000, 0.6), 4},
        {"tint null on a red tint", tinted(0xFF0000), "tint", rt::Value::null(), CT{}, 4},
        {"removeTint on no tint", CT{}, "removeTint", true, CT{}, 0},
        {"removeTint on a blue tint", tinted(0x0000FF, 0.5), "removeTint", true, fields(1, 1, 1, 0.5, 0, 0, 0, 0), 4},
        {"alpha multiplier only", CT{}, "colorTransform", rt::Value(obj({{"alphaMultiplier", 0.5}})),
         fields(1, 1, 1, 0.5, 0, 0, 0, 0), 1},
        {"brightness 1.5", CT{}, "colorTransform", rt::Value(obj({{"brightness", 1.5}})),
         fields(0.5, 0.5, 0.5, 1, 127.5, 127.5, 127.5, 0), 6},
        {"brightness 0 is black", CT{}, "colorTransform", rt::Value(obj({{"brightness", 0}})),
         fields(0, 0, 0, 1, 0, 0, 0, 0), 3},
        {"brightness 2 is white", CT{}, "colorTransform", rt::Value(obj({{"brightness", 2}})),
         fields(0, 0, 0, 1, 255, 255, 255, 0), 6},
        {"exposure wins over brightness", CT{}, "colorTransform",
         rt::Value(obj({{"exposure", 1.5}, {"brightness", 0}})), fields(1, 1, 1, 1, 127.5, 127.5, 127.5, 0), 3},
        {"exposure 0 is black", CT{}, "colorTransform", rt::Value(obj({{"exposure", 0}})),
         fields(1, 1, 1, 1, -255, -255, -255, 0), 3},
        {"half a red tint", CT{}, "colorTransform", rt::Value(obj({{"tint", 0xFF0000}, {"tintAmount", 0.5}})),
         fields(0.5, 0.5, 0.5, 1, 127.5, 0, 0, 0), 4},
        {"tint amount without a colour", CT{}, "colorTransform", rt::Value(obj({{"tintAmount", 0.5}})),
         fields(0.5, 0.5, 0.5, 1, 0, 0, 0, 0), 3},
        {"colour, then a field", CT{}, "colorTransform", rt::Value(obj({{"color", 0x00FF00}, {"redOffset", 10}})),
         fields(0, 0, 0, 1, 10, 255, 0, 0), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls the fixture's SetUp again for every case, since all the cases run inside one test
        // body.
        SetUp();
        auto sprite = rt::Sprite::make();
        sprite->setColorTransform(c.initial);
        auto tw = linearTween(sprite, 2, c.key, c.value);
        frames(1);
        // Every key here, removeTint and colorTransform included, is served by the plug-in
        // registered as tint.
        auto* plugin = pluginFor(*tw, "tint");
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->_tweens.size(), c.records);
        // After one frame of two, the transform must be the field-wise mean of start and end.
        expectColorTransform(sprite->colorTransform(), halfway(c.initial, c.end), "halfway");
        frames(1);
        expectColorTransform(sprite->colorTransform(), c.end, "at the end");
    }
}

TEST_F(ColorPluginsTest, TintLeavesAlphaToOtherTweensAndOverwritesColorTransform) {
    auto sprite = rt::Sprite::make();
    // Alpha is tweened by the same tween next to tint; the end has the blue tint's multipliers and
    // offsets with an alpha multiplier of 0.5, so the tint does not reset alpha.
    auto tw = linearTween(sprite, 2, "tint", 0x0000FF, {{"alpha", 0.5}});
    frames(2);
    EXPECT_EQ(sprite->colorTransform(), tinted(0x0000FF, 0.5));

    // Tint and colour transform report the same property: the newer one takes it.
    auto older = linearTween(sprite, 10, "tint", 0xFF0000);
    // One frame in, the older tint tween is running before the newer tween claims the same
    // property.
    frames(1);
    auto newer = linearTween(sprite, 2, "colorTransform", rt::Value(obj({{"redOffset", 0}})));
    frames(1);
    // The newer colorTransform tween kills the older tint tween on its first frame.
    EXPECT_TRUE(older->gc);
    EXPECT_FALSE(newer->gc);
}

TEST_F(ColorPluginsTest, TargetsWithoutADisplayColourTransform) {
    // Not display objects: declined, the key is then an ordinary property.
    auto plain = obj({{"tint", 0}});
    // The plain object's numeric tint field is tweened as an ordinary property: halfway from 0 to
    // 10 is 5.
    auto tint = linearTween(plain, 2, "tint", 10);
    auto ctOnPlain = linearTween(obj({}), 2, "colorTransform", rt::Value(obj({{"redOffset", 10}})));
    frames(1);
    EXPECT_EQ(pluginFor(*tint, "tint"), nullptr);
    EXPECT_EQ(num(plain, "tint"), 5);
    EXPECT_EQ(pluginFor(*ctOnPlain, "tint"), nullptr);

    // A bare colour transform is tweened in place.
    auto bare = rt::ColorTransform::make();
    // The transform itself is the target, so its value is written directly: redOffset passes 50 on
    // its way from 0 to 100, blueMultiplier ends at 0, and the other fields keep their identity
    // values.
    auto tw = linearTween(bare, 2, "colorTransform", rt::Value(obj({{"redOffset", 100}, {"blueMultiplier", 0}})));
    frames(1);
    ASSERT_NE(pluginFor(*tw, "tint"), nullptr);
    EXPECT_EQ(bare->value.redOffset, 50);
    frames(1);
    EXPECT_EQ(bare->value, fields(1, 1, 0, 1, 100, 0, 0, 0));
}

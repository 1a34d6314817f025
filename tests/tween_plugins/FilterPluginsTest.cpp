// The filter plug-ins: each filter created with its starting values, a
// filter found again by its kind, added, removed at the end, found after the
// list was reordered; colours per channel; and the colour-matrix plug-in with
// its matrix operations.
#include <cmath>

#include "PluginTestSupport.h"
#include "rt/display/BevelFilter.h"
#include "rt/display/BlurFilter.h"
#include "rt/display/ColorMatrixFilter.h"
#include "rt/display/DropShadowFilter.h"
#include "rt/display/GlowFilter.h"
#include "rt/display/Sprite.h"
#include "tween/plugins/ColorMatrixFilterPlugin.h"

using namespace tween;
using namespace marbek::testing;

namespace {

using Matrix = ColorMatrixFilterPlugin::Matrix;
// Per-channel weights from which the expected saturation, threshold, colorize and hue matrices
// below are built.
constexpr double R = 0.212671, G = 0.71516, B = 0.072169;

// Gives a new sprite the filters in the order they are passed.
rt::SpritePtr spriteWith(std::initializer_list<rt::BitmapFilterPtr> filters) {
    auto s = rt::Sprite::make();
    auto list = rt::Array::make();
    for (auto& f : filters) list->push(rt::Value(f));
    s->setFilters(rt::Value(list));
    return s;
}

// The object's filters by class name, in order.
std::vector<std::string> kinds(const rt::DisplayObject& o) {
    std::vector<std::string> out;
    for (auto& f : o.filterList()) out.push_back(f->className());
    return out;
}

// at() throws if the object has fewer than i + 1 filters.
rt::Value filterAt(const rt::DisplayObject& o, size_t i) { return rt::Value(o.filterList().at(i)); }

// The sizes are asserted first, so a short matrix stops the check instead of being read past its
// end.
void expectMatrix(const Matrix& actual, const Matrix& expected, double tolerance = 1e-9) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

// Returns an empty matrix when filter i is not a colour-matrix filter, which then fails the size
// check in expectMatrix.
Matrix matrixOf(const rt::DisplayObject& o, size_t i) {
    auto f = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(o.filterList().at(i));
    if (!f) return {};
    return Matrix(f->matrix.begin(), f->matrix.end());
}

// Turns a matrix into an array value that can be passed as the matrix field of the tween's vars.
std::shared_ptr<rt::Array> toArray(const Matrix& m) {
    auto a = rt::Array::make();
    for (double v : m) a->push(v);
    return a;
}

}  // namespace

class FilterPluginsTest : public PluginsTest {};

TEST_F(FilterPluginsTest, EachFilterIsCreatedWithItsStartingValues) {
    struct Case {
        const char* key;
        const char* kind;
        std::vector<std::pair<const char*, rt::Value>> values;
    } cases[] = {
        {"glowFilter", "GlowFilter",
         {{"color", 0xFFFFFF}, {"alpha", 0}, {"blurX", 0}, {"blurY", 0}, {"strength", 1}, {"quality", 2},
          {"inner", false}, {"knockout", false}}},
        {"dropShadowFilter", "DropShadowFilter",
         {{"distance", 0}, {"angle", 45}, {"color", 0}, {"alpha", 0}, {"blurX", 0}, {"blurY", 0}, {"strength", 1},
          {"quality", 2}, {"hideObject", false}}},
        {"blurFilter", "BlurFilter", {{"blurX", 0}, {"blurY", 0}, {"quality", 2}}},
        {"bevelFilter", "BevelFilter",
         {{"distance", 0}, {"angle", 0}, {"highlightColor", 0xFFFFFF}, {"highlightAlpha", 0.5}, {"shadowColor", 0},
          {"shadowAlpha", 0.5}, {"blurX", 2}, {"blurY", 2}, {"strength", 0}, {"quality", 2}, {"type", "inner"},
          {"knockout", false}}},
        {"colorMatrixFilter", "ColorMatrixFilter", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        auto sprite = rt::Sprite::make();
        // An empty object as the value creates one filter of the key's kind, holding the starting
        // values listed for that case.
        auto tw = linearTween(sprite, 2, c.key, rt::Value(obj({})));
        frames(1);
        ASSERT_NE(pluginFor(*tw, c.key), nullptr);
        ASSERT_EQ(kinds(*sprite), std::vector<std::string>{c.kind});
        const rt::Value f = filterAt(*sprite, 0);
        for (const auto& [name, expected] : c.values) EXPECT_TRUE(f.get(name).looseEquals(expected)) << name;
    }
    auto sprite = rt::Sprite::make();
    linearTween(sprite, 2, "colorMatrixFilter", rt::Value(obj({})));
    frames(1);
    // The colour-matrix filter starts from the identity matrix.
    expectMatrix(matrixOf(*sprite, 0), ColorMatrixFilterPlugin::_idMatrix);

    // Settings with fallbacks: strength 0 starts a new glow at 1 and tweens
    // it down; quality and the flags are set at once.
    auto glowing = rt::Sprite::make();
    linearTween(glowing, 2, "glowFilter", rt::Value(obj({{"strength", 0}, {"quality", 3}, {"inner", true}})));
    frames(1);
    const rt::Value glow = filterAt(*glowing, 0);
    // Strength 0 makes the new glow start at 1, so one frame of two gives 0.5.
    EXPECT_EQ(glow.get("strength").toNumber(), 0.5);
    EXPECT_EQ(glow.get("quality").toNumber(), 3);
    EXPECT_TRUE(glow.get("inner").toBoolean());
}

TEST_F(FilterPluginsTest, GlowAndShadowTakeTheirSettingsAtOnceAndTheShadowTweensItsStrength) {
    // Halfway through: the glow started at the strength it was given, the
    // shadow at 1; quality and the flags were set at the start.
    struct Case {
        // strength is the value after one frame of two. The glow starts at the strength it is
        // given, so 3 stays 3, and 300 with quality 40 come out as 255 and 15. The shadow starts
        // at 1, so 3 is 2 halfway and 0 is 0.5. The flags take effect at once, and inner and
        // knockout are accepted by the shadow too.
        const char* key;
        std::shared_ptr<rt::Object> given;
        double strength;
        int quality;
        bool inner, knockout, hideObject;
    } cases[] = {
        {"glowFilter", obj({{"strength", 3}, {"quality", 3}, {"inner", true}, {"knockout", true}}), 3, 3, true, true, false},
        {"glowFilter", obj({{"knockout", true}}), 1, 2, false, true, false},
        {"glowFilter", obj({{"strength", 300}, {"quality", 40}}), 255, 15, false, false, false},
        {"dropShadowFilter",
         obj({{"strength", 3}, {"quality", 3}, {"inner", true}, {"knockout", true}, {"hideObject", true}}), 2, 3, true,
         true, true},
        {"dropShadowFilter", obj({{"hideObject", true}, {"strength", 0}}), 0.5, 2, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        auto sprite = rt::Sprite::make();
        linearTween(sprite, 2, c.key, rt::Value(c.given));
        // One frame of two puts every tweened value at its halfway point.
        frames(1);
        const rt::Value f = filterAt(*sprite, 0);
        EXPECT_EQ(f.get("strength").toNumber(), c.strength);
        EXPECT_EQ(f.get("quality").toNumber(), c.quality);
        EXPECT_EQ(f.get("inner").toBoolean(), c.inner);
        EXPECT_EQ(f.get("knockout").toBoolean(), c.knockout);
        EXPECT_EQ(f.get("hideObject").toBoolean(), c.hideObject);
        EXPECT_EQ(f.get("alpha").toNumber(), 0) << "unseen until an alpha is given";
    }
}

TEST_F(FilterPluginsTest, GlowTweensColourPerChannelAlphaAndBlur) {
    auto sprite = rt::Sprite::make();
    // The colour goes from 0xFFFFFF to 0xFF0000 channel by channel: red stays at 255, while green
    // and blue go from 255 to 0 and read 0x7F halfway. Alpha and blurX go from 0 to 1 and from 0
    // to 10, reaching 0.5 and 5.
    linearTween(sprite, 2, "glowFilter",
                rt::Value(obj({{"color", 0xFF0000}, {"alpha", 1}, {"blurX", 10}, {"blurY", 10}})));
    frames(1);
    rt::Value glow = filterAt(*sprite, 0);
    EXPECT_EQ(glow.get("color").toNumber(), 0xFF7F7F);
    EXPECT_EQ(glow.get("alpha").toNumber(), 0.5);
    EXPECT_EQ(glow.get("blurX").toNumber(), 5);
    // Quality keeps its default of 2, since none was given.
    EXPECT_EQ(glow.get("quality").toNumber(), 2);
    frames(1);
    glow = filterAt(*sprite, 0);
    EXPECT_EQ(glow.get("color").toNumber(), 0xFF0000);
    EXPECT_EQ(glow.get("alpha").toNumber(), 1);
    EXPECT_EQ(glow.get("blurY").toNumber(), 10);
    // The existing glow is tweened, and no second filter is added.
    EXPECT_EQ(kinds(*sprite).size(), 1u);

    // The bevel's two colours, and a filter object as the value (its properties are the ends).
    auto bevelled = rt::Sprite::make();
    // The highlight goes from white to black and the shadow from black to white, so both are grey
    // 0x7F7F7F halfway.
    linearTween(bevelled, 2, "bevelFilter", rt::Value(obj({{"highlightColor", 0x000000}, {"shadowColor", 0xFFFFFF}})));
    auto shadowed = rt::Sprite::make();
    // Its distance 8, angle 90, colour 0x0000FF and quality 3 serve as the ends. They start from a
    // new shadow's 0, 45 and 0, so halfway is 4, 67.5 and 0x00007F, and quality 3 is set at once.
    linearTween(shadowed, 2, "dropShadowFilter",
                rt::Value(std::make_shared<rt::DropShadowFilter>(8, 90, 0x0000FF, 1, 4, 4, 1, 3)));
    frames(1);
    EXPECT_EQ(filterAt(*bevelled, 0).get("highlightColor").toNumber(), 0x7F7F7F);
    EXPECT_EQ(filterAt(*bevelled, 0).get("shadowColor").toNumber(), 0x7F7F7F);
    const rt::Value shadow = filterAt(*shadowed, 0);
    EXPECT_EQ(shadow.get("distance").toNumber(), 4);
    EXPECT_EQ(shadow.get("angle").toNumber(), 67.5);
    EXPECT_EQ(shadow.get("color").toNumber(), 0x00007F);
    EXPECT_EQ(shadow.get("quality").toNumber(), 3);
}

TEST_F(FilterPluginsTest, FindsItsKindByClassOrIndexAndAddsWhenAsked) {
    // The list starts as a glow, a blur of 4 and a blur of 8. Without options the last blur, at
    // index 2, is tweened. Index 1 picks the first blur. addFilter, or an index past the end,
    // appends a fourth filter at index 3.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, rt::Value>> options;
        std::vector<std::string> kindsAfter;
        // tweened is the index of the filter that must end with blurX 20.
        size_t tweened;
    } cases[] = {
        {"last blur of the list", {}, {"GlowFilter", "BlurFilter", "BlurFilter"}, 2},
        {"by index", {{"index", 1}}, {"GlowFilter", "BlurFilter", "BlurFilter"}, 1},
        {"added", {{"addFilter", true}}, {"GlowFilter", "BlurFilter", "BlurFilter", "BlurFilter"}, 3},
        {"index past the end appends", {{"index", 9}}, {"GlowFilter", "BlurFilter", "BlurFilter", "BlurFilter"}, 3},
        // The glow at index 0 is tweened (it has a blurX) and never takes a blur's place.
        {"index of another kind", {{"index", 0}}, {"GlowFilter", "BlurFilter", "BlurFilter"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto sprite = spriteWith({std::make_shared<rt::GlowFilter>(), std::make_shared<rt::BlurFilter>(4, 4),
                                  std::make_shared<rt::BlurFilter>(8, 8)});
        auto value = obj({{"blurX", 20}});
        for (const auto& [key, v] : c.options) value->set(key, v);
        linearTween(sprite, 2, "blurFilter", rt::Value(value));
        frames(2);
        EXPECT_EQ(kinds(*sprite), c.kindsAfter);
        // Index 3 exists only in the cases where it is the tweened filter, so its 0 is never
        // compared.
        const double untouched[] = {6, 4, 8, 0};  // the glow's default blur is 6
        for (size_t i = 0; i < c.kindsAfter.size(); ++i) {
            const double blurX = filterAt(*sprite, i).get("blurX").toNumber();
            // Two frames of a two-frame tween reach 20.
            if (i == c.tweened) EXPECT_EQ(blurX, 20) << i;
            else EXPECT_EQ(blurX, untouched[i]) << i;
        }
    }
}

TEST_F(FilterPluginsTest, RemovedAtTheEndAndFoundAgainAfterAReorder) {
    auto sprite = spriteWith({std::make_shared<rt::GlowFilter>(), std::make_shared<rt::BlurFilter>(6, 6)});
    // blurX and blurY go from 6 to 0 over 3 frames, and the blur is removed at the end.
    auto tw = linearTween(sprite, 3, "blurFilter", rt::Value(obj({{"blurX", 0}, {"blurY", 0}, {"remove", true}})));
    frames(2);
    // After 2 of 3 frames the blur is still in the list.
    EXPECT_EQ(kinds(*sprite), (std::vector<std::string>{"GlowFilter", "BlurFilter"}));
    frames(1);
    EXPECT_TRUE(tw->gc);
    // Completion removes the blur and leaves the glow.
    EXPECT_EQ(kinds(*sprite), std::vector<std::string>{"GlowFilter"});

    // Without "remove" an added filter stays.
    auto kept = rt::Sprite::make();
    // A 1-frame tween run for 2 frames is finished, yet the filter it added stays.
    linearTween(kept, 1, "blurFilter", rt::Value(obj({{"blurX", 3}})));
    frames(2);
    EXPECT_EQ(kinds(*kept), std::vector<std::string>{"BlurFilter"});

    // Other code reverses the list mid-tween: the glow is found at its new place.
    auto reordered = spriteWith({std::make_shared<rt::BlurFilter>(5, 5), std::make_shared<rt::GlowFilter>()});
    // The glow's blurX goes from its default of 6 to 2 over 4 frames.
    linearTween(reordered, 4, "glowFilter", rt::Value(obj({{"blurX", 2}})));
    frames(1);
    // After the first frame the filter list is read, reversed and set back.
    auto list = reordered->filters();
    list->reverse();
    reordered->setFilters(rt::Value(list));
    frames(3);
    EXPECT_EQ(kinds(*reordered), (std::vector<std::string>{"GlowFilter", "BlurFilter"}));
    // After the remaining 3 frames the glow, now first in the list, has reached 2, while the blur
    // keeps 5.
    EXPECT_EQ(filterAt(*reordered, 0).get("blurX").toNumber(), 2);
    EXPECT_EQ(filterAt(*reordered, 1).get("blurX").toNumber(), 5);

    // Not a display object: declined rather than failing without a filter list.
    auto plain = obj({});
    auto declined = linearTween(plain, 2, "glowFilter", rt::Value(obj({{"alpha", 1}})));
    frames(1);
    EXPECT_EQ(pluginFor(*declined, "glowFilter"), nullptr);
}

TEST_F(FilterPluginsTest, ColorMatrixEndMatrices) {
    const Matrix id = ColorMatrixFilterPlugin::_idMatrix;
    Matrix given(20);
    // The entries 0, 0.5, …, 9.5 make every entry differ from the identity.
    for (int i = 0; i < 20; ++i) given[i] = i * 0.5;
    // Each matrix is 4 rows of 5 entries, with the offsets at indexes 4, 9, 14 and 19. Brightness
    // 1.5 adds 50 to the three colour offsets. Contrast 1 scales by 1.01 with an offset of −1.
    // Threshold 0.5 gives the weights × 256 with an offset of −128. Colorize red with amount 1
    // puts the weights in the red row and zeroes the green and blue rows. A given matrix overrides
    // brightness.
    struct Case {
        const char* name;
        rt::ObjectPtr value;
        Matrix end;
    } cases[] = {
        {"saturation 0", obj({{"saturation", 0}}),
         {R, G, B, 0, 0, R, G, B, 0, 0, R, G, B, 0, 0, 0, 0, 0, 1, 0}},
        {"brightness 1.5", obj({{"brightness", 1.5}}), {1, 0, 0, 0, 50, 0, 1, 0, 0, 50, 0, 0, 1, 0, 50, 0, 0, 0, 1, 0}},
        {"contrast 1", obj({{"contrast", 1}}),
         {1.01, 0, 0, 0, -1, 0, 1.01, 0, 0, -1, 0, 0, 1.01, 0, -1, 0, 0, 0, 1, 0}},
        {"threshold 0.5", obj({{"threshold", 0.5}}),
         {256 * R, 256 * G, 256 * B, 0, -128, 256 * R, 256 * G, 256 * B, 0, -128, 256 * R, 256 * G, 256 * B, 0, -128,
          0, 0, 0, 1, 0}},
        {"hue 0", obj({{"hue", 0}}), id},
        {"colorize red", obj({{"colorize", 0xFF0000}, {"amount", 1}}),
         {R, G, B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"given matrix wins", obj({{"matrix", rt::Value(toArray(given))}, {"brightness", 2}}), given},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto sprite = rt::Sprite::make();
        linearTween(sprite, 2, "colorMatrixFilter", rt::Value(c.value));
        frames(1);
        Matrix half(20);
        // After 1 of 2 frames each entry is the mean of the identity and the end.
        for (int i = 0; i < 20; ++i) half[i] = (id[i] + c.end[i]) / 2;
        expectMatrix(matrixOf(*sprite, 0), half);
        frames(1);
        expectMatrix(matrixOf(*sprite, 0), c.end);
    }
    // Relative: built on the filter's current matrix.
    Matrix start = id;
    // The starting filter is the identity plus a red offset of 10.
    start[4] = 10;
    auto sprite = spriteWith({std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::Entries{
        1, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})});
    // relative builds the brightness-2 matrix on the current one: the red offset becomes 10 + 100
    // = 110, green and blue 0 + 100; the 1-frame tween ends on its first frame.
    linearTween(sprite, 1, "colorMatrixFilter", rt::Value(obj({{"brightness", 2}, {"relative", true}})));
    frames(1);
    expectMatrix(matrixOf(*sprite, 0), {1, 0, 0, 0, 110, 0, 1, 0, 0, 100, 0, 0, 1, 0, 100, 0, 0, 0, 1, 0});
}

TEST(ColorMatrixOperationsTest, OperationsAndTheirEdges) {
    using P = ColorMatrixFilterPlugin;
    const Matrix id = P::_idMatrix;
    const double nan = std::nan("");
    // NaN leaves the matrix as it is.
    Matrix m = id;
    m[4] = 3;
    // Each of the five single-value operations is called with NaN.
    for (auto op : {P::setBrightness, P::setContrast, P::setHue, P::setSaturation, P::setThreshold})
        expectMatrix(op(m, nan), m);
    expectMatrix(P::colorize(m, nan), m);
    // A NaN amount counts as 1.
    expectMatrix(P::colorize(id, 0x0000FF, nan), P::colorize(id, 0x0000FF, 1));
    // The new matrix's offset enters truncated; offsets already there enter exactly.
    Matrix withHalf = id;
    withHalf[4] = 127.5;
    // In applyMatrix(first, second), the first's offset of 127.5 enters as 127, while the second's
    // stays 127.5.
    EXPECT_EQ(P::applyMatrix(withHalf, id)[4], 127);
    EXPECT_EQ(P::applyMatrix(id, withHalf)[4], 127.5);
    // Not a whole matrix: the second is returned unchanged.
    expectMatrix(P::applyMatrix({1, 2, 3}, withHalf), withHalf);
    // Brightness: 0 subtracts 100, 2 adds 100.
    EXPECT_EQ(P::setBrightness(id, 0)[9], -100);
    EXPECT_EQ(P::setBrightness(id, 2)[14], 100);
    // Saturation 1 and contrast's factor: 1 leaves colours, contrast 1 is 1.01.
    expectMatrix(P::setSaturation(id, 1), id);
    // Contrast 0 gives 0.01 here, and contrast 1 gave 1.01 in the end matrices above.
    EXPECT_NEAR(P::setContrast(id, 0)[0], 0.01, 1e-12);
    // Hue 180 turns red into its opposite: the red row's red factor drops below 0.
    const Matrix turned = P::setHue(id, 180);
    // With R = 0.212671 this is 0.212671 − 0.787329 = −0.574658.
    EXPECT_NEAR(turned[0], R - (1 - R), 1e-12);
    EXPECT_NEAR(turned[6], G - (1 - G), 1e-12);
    // Half a colorize keeps half the identity.
    const Matrix halfRed = P::colorize(id, 0xFF0000, 0.5);
    // The red row's red entry is half the identity plus half the red weight.
    EXPECT_NEAR(halfRed[0], 0.5 + 0.5 * R, 1e-12);
    // The green row's diagonal keeps only its half of the identity, 0.5.
    EXPECT_NEAR(halfRed[6], 0.5, 1e-12);
    // The alpha entry stays at 1.
    EXPECT_NEAR(halfRed[18], 1, 1e-12);
}

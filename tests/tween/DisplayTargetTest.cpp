// A tween of a display object renders its x, y, alpha... from copies of its
// records kept in the tween. Whatever changes the records (kills, overwrites,
// updateTo, invalidate, a plug-in, a from-tween's reversal) must reach those
// copies: a sprite must move exactly as a plain object moved by the same
// tweens, whose records are always walked.
#include <functional>

#include "TweenTestSupport.h"
#include "rt/display/Sprite.h"

using namespace tween;
using namespace marbek::testing;

namespace {

// Each case calls SetUp itself, so one case's tweens are gone before the next case builds its own.
class DisplayTargetTest : public TweenTest {};

// What a case does to one of the two targets and to the tween made for it.
using Action = std::function<void(const TweenPtr& tween, const rt::Value& target)>;

// The action runs on both targets before that frame is advanced, so its effect shows in that
// frame's comparison.
struct Step {
    int frame;
    Action act;
};

// plainTween picks Tween::to over ExtendedTween::to; only cases that leave it false may use
// extended() on their tween.
struct Case {
    const char* name;
    // The options of the tween; called once per target.
    std::function<rt::ObjectPtr()> vars;
    std::vector<Step> steps;
    bool plainTween = false;
};

// The static_cast holds only for a tween built by ExtendedTween::to, which is every case that
// calls this.
ExtendedTween& extended(const TweenPtr& tw) { return static_cast<ExtendedTween&>(*tw); }

// These are the properties copied into the sprite at the start and compared on every frame, so a
// case that tweens any other property goes unchecked.
const char* const kProps[] = {"x", "y", "alpha", "rotation", "scaleX"};

TEST_F(DisplayTargetTest, SpriteMovesAsAPlainObjectWithTheSameTweens) {
    const Case cases[] = {
        {"x, y and alpha", [] { return frameVars({{"x", 100}, {"y", 50}, {"alpha", 0}}); }, {}},
        {"plain tween", [] { return frameVars({{"x", 100}, {"y", 50}}); }, {}, true},
        {"more properties than are copied",
         [] { return frameVars({{"x", 100}, {"y", 50}, {"alpha", 0.5}, {"rotation", 90}, {"scaleX", 2}}); },
         {}},
        {"from",
         [] {
             // runBackwards with immediateRender makes this a from-tween: it shows x 100 and alpha
             // 0 at once and runs back to the target's own values.
             auto v = frameVars({{"x", 100}, {"alpha", 0}});
             v->set("runBackwards", true);
             v->set("immediateRender", true);
             return v;
         },
         {}},
        {"killVars of one property",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{4, [](const TweenPtr& tw, const rt::Value&) { tw->killVars(rt::Value(obj({{"x", true}}))); }}}},
        {"killTweensOf by name from another tween's callback",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{3,
           [](const TweenPtr&, const rt::Value& target) {
               // Started at frame 3 with a delay of 2, the call kills only y on the target's
               // tweens at about frame 5, from outside the tween being compared.
               ExtendedTween::delayedCall(
                   2, rt::fn([target] { Tween::killTweensOf(target, false, rt::Value(obj({{"y", true}}))); }),
                   rt::Value::null(), true);
           }}}},
        {"overwritten by a newer tween of x",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{5, [](const TweenPtr&, const rt::Value& target) { ExtendedTween::to(target, 10, frameVars({{"x", -30}})); }}}},
        {"updateTo",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{6, [](const TweenPtr& tw, const rt::Value&) { extended(tw).updateTo(rt::Value(obj({{"x", 300}}))); }}}},
        {"updateTo with a fresh duration",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{6, [](const TweenPtr& tw, const rt::Value&) {
               // Passing true restarts the timing from here, and alpha was not tweened before, so
               // the records gain a property mid-run.
               extended(tw).updateTo(rt::Value(obj({{"y", -200}, {"alpha", 0.25}})), true);
           }}}},
        {"invalidate and restart from where the target stands",
         [] { return frameVars({{"x", 100}, {"y", 50}}); },
         {{5,
           [](const TweenPtr& tw, const rt::Value&) {
               // invalidate followed by restart records new starting values from wherever the
               // target stands at frame 5, not from 10 and 20.
               tw->invalidate();
               tw->restart();
           }}}},
        {"yoyo repeat",
         [] {
             // Two repeats with yoyo give three 10-frame cycles, the middle one running backwards.
             auto v = frameVars({{"x", 100}, {"alpha", 0}});
             v->set("repeat", 2);
             v->set("yoyo", true);
             return v;
         },
         {}},
        {"rounded by a plug-in",
         [] {
             // roundProps adds a plug-in that rounds x; killing it at frame 4 leaves x to run
             // unrounded from there on.
             auto v = frameVars({{"x", 33}, {"y", 50}});
             v->set("roundProps", rt::Array::make({rt::Value("x")}));
             return v;
         },
         {{4, [](const TweenPtr& tw, const rt::Value&) { tw->killVars(rt::Value(obj({{"roundProps", true}}))); }}}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        // The plain object is the reference: its records are always walked, so its values are the
        // expected ones.
        const rt::Value plain(obj({{"x", 10}, {"y", 20}, {"alpha", 1}, {"rotation", 0}, {"scaleX", 1}}));
        const auto spriteObject = rt::Sprite::make();
        const rt::Value sprite(spriteObject);
        // Copying the plain object's starting values into the sprite makes both targets start
        // equal.
        for (const char* p : kProps) sprite.set(p, plain.get(p));
        // A separate snapshot is needed because the sprite itself changes; it shows whether
        // anything moved at all.
        const rt::Value spriteStart(obj({}));
        for (const char* p : kProps) spriteStart.set(p, plain.get(p));
        // c.vars() is called once per target so each tween gets its own options object and neither
        // sees changes the other makes to them.
        auto make = [&](const rt::Value& target) -> TweenPtr {
            return c.plainTween ? Tween::to(target, 10, rt::Value(c.vars()))
                                : TweenPtr(ExtendedTween::to(target, 10, rt::Value(c.vars())));
        };
        const TweenPtr onPlain = make(plain);
        const TweenPtr onSprite = make(sprite);
        bool moved = false;
        // 40 frames outlast the longest case: the yoyo runs 30 frames and a restart or fresh
        // duration ends by about frame 16.
        for (int frame = 1; frame <= 40; ++frame) {
            for (const Step& s : c.steps) {
                if (s.frame != frame) continue;
                s.act(onPlain, plain);
                s.act(onSprite, sprite);
            }
            frames(1);
            for (const char* p : kProps) {
                // ASSERT_EQ returns from the whole test at the first mismatch, so the cases after
                // a failing one do not run.
                ASSERT_EQ(sprite.get(p).toNumber(), plain.get(p).toNumber()) << p << " at frame " << frame;
                moved = moved || sprite.get(p).toNumber() != spriteStart.get(p).toNumber();
            }
        }
        // The comparison saw the tweens at work.
        EXPECT_TRUE(moved);
    }
}

}  // namespace

/*
 * Tests the layer of native views that sits over the stage: a press goes to the topmost view whose
 * hit test takes it, or to a modal view wherever it lands, else to the stage, and it keeps that
 * owner until release. Each pointer call returns true when a view took the event and false when
 * the stage gets it. ProbeView writes every pointer call it hears into the fixture's shared log,
 * so a test compares one ordered list of who heard what. Views built by makeNativeView cover taps,
 * and the last test covers drawing order and a view whose drawing throws.
 */
#include <gtest/gtest.h>

#include "StandInFixture.h"
#include "rt/render/CairoUtil.h"

namespace marbek::testing {
namespace {

// A view over a rectangle that logs what reaches it.
class ProbeView : public rt::NativeView {
public:
    // The log is held by reference, so the fixture's log_ must outlive every probe; the probes
    // here live only inside one test body.
    ProbeView(std::string name, double x, double y, double w, double h, bool modal, std::vector<std::string>& log,
              uint32_t colour = 0xFF0000)
        : name_(std::move(name)), x_(x), y_(y), w_(w), h_(h), modal_(modal), log_(log), colour_(colour) {}
    // The two int arguments (the surface's size) are ignored; the view fills only its own
    // rectangle, at full alpha.
    void draw(cairo_t* cr, int, int) override {
        cairo_rectangle(cr, x_, y_, w_, h_);
        rt::setSourceRgb(cr, colour_, 1);
        cairo_fill(cr);
    }
    // Half-open on the right and bottom: "lower" at 0,0 sized 100 takes 99.9 but not 100, so
    // neighbouring rectangles never both claim a point.
    bool hitTest(double x, double y) const override { return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_; }
    bool modal() const override { return modal_; }
    void pointerDown(double x, double y) override { log_.push_back(name_ + " down " + pos(x, y)); }
    void pointerMove(double x, double y) override { log_.push_back(name_ + " move " + pos(x, y)); }
    void pointerUp(double x, double y) override { log_.push_back(name_ + " up " + pos(x, y)); }

private:
    // Coordinates are cut to ints, which is why the expected log reads "60,60" rather than
    // "60.000000,60.000000".
    static std::string pos(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    std::string name_;
    double x_, y_, w_, h_;
    bool modal_;
    std::vector<std::string>& log_;
    uint32_t colour_;
};

class NativeViewLayerTest : public StandInTest {
protected:
    // One log for every view in a test, so the order of entries across views is checked as well.
    std::vector<std::string> log_;
};

TEST_F(NativeViewLayerTest, PressesGoToTheTopmostViewThatTakesThemElseToTheStage) {
    auto lower = std::make_shared<ProbeView>("lower", 0, 0, 100, 100, false, log_);
    auto upper = std::make_shared<ProbeView>("upper", 50, 50, 100, 100, false, log_);
    layer().add(lower);
    layer().add(upper);

    // Views are stacked in the order they were added: 60,60 lies in both rectangles and "upper",
    // added last, hears it.
    EXPECT_TRUE(layer().pointerDown(60, 60));   // both cover it: the upper one
    // 300,300 is outside both views, yet the move and the release still go to "upper" because it
    // owns the press.
    EXPECT_TRUE(layer().pointerMove(300, 300)); // the press stays with its view, wherever it goes
    EXPECT_TRUE(layer().pointerUp(300, 300));
    EXPECT_TRUE(layer().pointerDown(10, 10));   // only the lower one
    EXPECT_TRUE(layer().pointerUp(10, 10));
    EXPECT_EQ(log_, (std::vector<std::string>{"upper down 60,60", "upper move 300,300", "upper up 300,300",
                                              "lower down 10,10", "lower up 10,10"}));

    log_.clear();
    // 400,400 is in no view, so the stage owns this press; its move to 60,60, inside both views,
    // and its release there stay the stage's and no probe logs them.
    EXPECT_FALSE(layer().pointerDown(400, 400));  // nobody's: the stage's, with its moves and release
    EXPECT_FALSE(layer().pointerMove(60, 60));
    EXPECT_FALSE(layer().pointerUp(60, 60));
    // With no press held, a move outside every view also goes to the stage.
    EXPECT_FALSE(layer().pointerMove(400, 400));  // hovering outside every view
    EXPECT_TRUE(log_.empty());

    // Adding a view that is already in the layer brings it to the top; it hears the press once, so
    // it is not listed twice.
    layer().add(lower);  // back on top
    layer().pointerDown(60, 60);
    layer().pointerUp(60, 60);
    EXPECT_EQ(log_, (std::vector<std::string>{"lower down 60,60", "lower up 60,60"}));
}

TEST_F(NativeViewLayerTest, ModalViewSwallowsPressesAnywhere) {
    auto modal = std::make_shared<ProbeView>("modal", 100, 100, 10, 10, true, log_);
    layer().add(modal);
    // The modal view covers only 100..110 but takes a press far outside it, and hears it with the
    // real coordinates.
    EXPECT_TRUE(layer().pointerDown(500, 900));
    EXPECT_TRUE(layer().pointerUp(500, 900));
    // A move with no press held is still taken by the modal view, yet nothing is logged for it.
    EXPECT_TRUE(layer().pointerMove(1, 1));
    EXPECT_TRUE(layer().covers(1, 1));
    layer().remove(modal);
    // Once the modal view is removed, the same point falls to the stage again.
    EXPECT_FALSE(layer().pointerDown(500, 900));
    EXPECT_FALSE(layer().pointerUp(500, 900));
    EXPECT_EQ(log_, (std::vector<std::string>{"modal down 500,900", "modal up 500,900"}));
}

TEST_F(NativeViewLayerTest, PressesInProgressKeepTheirOwnerWhenViewsComeAndGo) {
    // A press the stage took ends on the stage even if a modal view opened meanwhile.
    EXPECT_FALSE(layer().pointerDown(5, 5));
    auto modal = std::make_shared<ProbeView>("modal", 0, 0, 10, 10, true, log_);
    layer().add(modal);
    // The stage took the press at 5,5 before the modal view existed, so its move and release stay
    // with the stage.
    EXPECT_FALSE(layer().pointerMove(6, 6));
    EXPECT_FALSE(layer().pointerUp(6, 6));

    // A view removed while it holds a press hears no more of it, and the stage none either.
    EXPECT_TRUE(layer().pointerDown(5, 5));
    layer().remove(modal);
    // The release is still taken by the layer (true), so it reaches neither the removed view nor
    // the stage, and the log keeps only the down.
    EXPECT_TRUE(layer().pointerUp(5, 5));
    EXPECT_EQ(log_, std::vector<std::string>{"modal down 5,5"});
}

TEST_F(NativeViewLayerTest, FunctionViewTapsOnlyWhenPressAndReleaseFallInside) {
    int taps = 0;
    // No draw function is given; hitTest covers x and y under 100, and tap counts a press and
    // release that both fall inside it.
    auto view = rt::makeNativeView({.draw = nullptr,
                                    .hitTest = [](double x, double y) { return x < 100 && y < 100; },
                                    .tap = [&](double, double) { ++taps; },
                                    .modal = false});
    layer().add(view);
    EXPECT_TRUE(tap(10, 10));
    layer().pointerDown(10, 10);
    // Released at 200,200, outside the hit test: the press ends without a tap.
    layer().pointerUp(200, 200);  // slid off: no tap
    EXPECT_FALSE(layer().pointerDown(200, 200));
    // The press at 200,200 belonged to the stage, so releasing inside the view is no tap either;
    // only the first tap counts.
    layer().pointerUp(10, 10);  // the stage's press: no tap
    EXPECT_EQ(taps, 1);
}

TEST_F(NativeViewLayerTest, ViewsAreDrawnBottomToTopAndAFailingViewSpoilsNoOther) {
    auto red = std::make_shared<ProbeView>("red", 0, 0, 20, 20, false, log_, 0xFF0000);
    auto blue = std::make_shared<ProbeView>("blue", 10, 10, 20, 20, false, log_, 0x0000FF);
    rt::NativeViewFunctions failing;
    failing.draw = [](cairo_t*, int, int) { throw std::runtime_error("boom"); };
    auto broken = rt::makeNativeView(failing);
    layer().add(red);
    layer().add(broken);
    layer().add(blue);
    rt::SurfacePtr surface = rt::makeImageSurface(40, 40);
    layer().drawOnto(surface.get(), 40, 40);
    // Cairo image data is read as one 32-bit ARGB value per pixel; the stride is in bytes, so
    // dividing by 4 gives pixels per row.
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
    const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
    EXPECT_EQ(px[5 * stride + 5], 0xFFFF0000u);    // red alone
    // Red covers 0..20 and blue 10..30, so 15,15 is in both and shows blue, drawn after it; the
    // throwing view between them left both intact.
    EXPECT_EQ(px[15 * stride + 15], 0xFF0000FFu);  // blue over red
    // No view reaches 35,35, so it keeps the new surface's zero (fully transparent).
    EXPECT_EQ(px[35 * stride + 35], 0u);           // nothing
    // The layer reports the exception's message to the trace rather than letting it end the
    // drawing.
    EXPECT_TRUE(trace.contains("boom")) << trace.text();
}

}  // namespace
}  // namespace marbek::testing

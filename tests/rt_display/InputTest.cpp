/*
 * Checks pointer input on a Stage: which object a point hits, the capture, target and bubble
 * order, touch versus mouse event sets, taps and clicks, button states, and removal during
 * dispatch. pointerDown, pointerMove, pointerUp and wheel only queue input, which processInput
 * then delivers. The fixture resets the shared Loop around each test and gives a fresh 200 by 200
 * stage, plus a log that stage listeners append to.
 */
#include <gtest/gtest.h>

#include "rt/display/Display.h"
#include "rt/system/Loop.h"

using namespace rt;

namespace {

// The colour lets button state art be told apart; hit tests depend only on the filled size.
ShapePtr square(double size, uint32_t color = 0x808080) {
    auto s = Shape::make();
    s->graphics()->beginFill(color);
    s->graphics()->drawRect(0, 0, size, size);
    return s;
}

// Creates a T, names and places it, and appends it as the parent's top-most child.
template <class T = Sprite>
std::shared_ptr<T> at(const char* name, double x, double y, const DisplayObjectContainerPtr& parent) {
    auto s = std::make_shared<T>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    parent->addChild(s);
    return s;
}

// The stage is shown as "<stage>" so its log entries never depend on its automatic name.
std::string nameOf(const std::shared_ptr<InteractiveObject>& o) {
    return o->isStage() ? "<stage>" : o->name();
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before creating the stage clears anything an earlier test left in the shared
        // loop.
        rt::Loop::instance().resetForTests();
        stage = Stage::create(200, 200);
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    // Listens on the stage for the given types (both phases) and logs "type:target".
    void record(std::initializer_list<const char*> types) {
        for (const char* t : types)
            stage->addEventListener(t, fn([this](const Value& v) {
                auto e = v.as<Event>();
                // Each entry is type and target name, so one string records both the event and the
                // object it landed on, though the listener sits on the stage.
                log.push_back(e->type() + ":" + nameOf(std::static_pointer_cast<InteractiveObject>(e->target())));
            }));
    }

    StagePtr stage;
    std::vector<std::string> log;
};

}  // namespace

// Traced points: (110, 10) lands on clip because mouseChildren is off. At (110, 110) the overlay
// lets input through to under. The 20-pixel mask on stage covers y 150..170, so (10, 155) hits and
// (10, 190) does not. label takes no input, so holder does. The button's 30-pixel hit area at (60,
// 60) covers (70, 70).
TEST_F(InputTest, TargetIsTheDeepestObjectThatTakesInput) {
    auto layer = at("layer", 0, 0, stage);
    at("btn", 0, 0, layer)->addChild(square(50));  // a shape's parent takes its input
    auto clip = at("clip", 100, 0, layer);
    at("inner", 0, 0, clip)->addChild(square(50));
    clip->setMouseChildren(false);  // the clip takes its children's input
    at("hidden", 0, 100, layer)->addChild(square(50));
    layer->getChildByName("hidden")->setVisible(false);
    at("under", 100, 100, layer)->addChild(square(50));
    auto overlay = at("overlay", 100, 100, layer);  // on top, but lets input through
    overlay->addChild(square(50));
    overlay->setMouseEnabled(false);
    overlay->setMouseChildren(false);
    auto masked = at("masked", 0, 150, layer);
    masked->addChild(square(50));
    auto maskShape = square(20);
    // At y 150 the mask's area overlaps only the top 20 pixels of masked.
    maskShape->setY(150);
    stage->addChild(maskShape);
    masked->setMask(maskShape);
    auto holder = at("holder", 150, 0, layer);
    auto label = at("label", 0, 0, holder);  // takes no input: its container does
    label->addChild(square(40));
    label->setMouseEnabled(false);
    auto up = square(30);
    auto hit = square(30);
    auto button = SimpleButton::make(up, up, up, hit);
    button->setName("sb");
    button->setX(60);
    button->setY(60);
    layer->addChild(button);

    struct Case {
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {10, 10, "btn"},       {110, 10, "clip"},      {10, 110, "<stage>"},  // invisible objects are skipped
        {110, 110, "under"},   {10, 155, "masked"},    {10, 190, "<stage>"},  // outside the mask
        {160, 10, "holder"},   {70, 70, "sb"},         {199, 199, "<stage>"},
    };
    for (const auto& c : cases) EXPECT_EQ(nameOf(stage->hitTarget(c.x, c.y)), c.expected) << c.x << "," << c.y;

    // A disabled button is still part of its container, which takes the input.
    button->setEnabled(false);
    // layer takes the input because it is the nearest container still taking it.
    EXPECT_EQ(nameOf(stage->hitTarget(70, 70)), "layer");
    // A container that takes no input passes it on, but its children still take theirs.
    layer->setMouseEnabled(false);
    EXPECT_EQ(nameOf(stage->hitTarget(70, 70)), "<stage>");
    EXPECT_EQ(nameOf(stage->hitTarget(10, 10)), "btn");
    layer->setMouseChildren(false);
    EXPECT_EQ(nameOf(stage->hitTarget(10, 10)), "<stage>");
}

// layer is at x 20 and btn at 10 within it, so stage x 40 is local x 10. Capture listeners run
// from the stage down but not on the target itself. Bubble listeners then run from the target up,
// and the first touch has id 0.
TEST_F(InputTest, DispatchGoesThroughCaptureTargetAndBubbleToTheStage) {
    stage->setInputMode(Stage::InputMode::Touch);
    auto layer = at("layer", 20, 0, stage);
    auto btn = at("btn", 10, 5, layer);
    btn->addChild(square(50));
    std::vector<std::string> order;
    double localX = 0, stageX = 0;
    int pointId = -1;
    for (auto& node : std::vector<DisplayObjectPtr>{stage, layer, btn}) {
        const std::string n = node->isStage() ? "stage" : node->name();
        node->addEventListener(TouchEvent::TOUCH_BEGIN, fn([&, n](const Value&) { order.push_back(n + "/capture"); }),
                               true);
        node->addEventListener(TouchEvent::TOUCH_BEGIN, fn([&, n](const Value& v) {
                                   order.push_back(n + "/bubble");
                                   auto e = v.as<TouchEvent>();
                                   localX = e->localX;
                                   stageX = e->stageX;
                                   pointId = e->touchPointID;
                               }));
    }
    stage->pointerDown(40, 12);
    EXPECT_TRUE(order.empty());  // queued until the frame's input step
    stage->processInput();
    EXPECT_EQ(order, (std::vector<std::string>{"stage/capture", "layer/capture", "btn/bubble",
                                               "layer/bubble", "stage/bubble"}));
    EXPECT_EQ(localX, 10);  // 40 - 20 - 10
    EXPECT_EQ(stageX, 40);
    EXPECT_EQ(pointId, 0);
}

// The move before any press sends nothing. The press, move and release on a give begin, move, end
// and tap. The second release over b ends there with no tap. The mouse types are recorded too and
// never appear in touch mode.
TEST_F(InputTest, TouchModeSendsTouchEventsAndTapsOnlyOnTheSameObject) {
    stage->setInputMode(Stage::InputMode::Touch);
    at("a", 0, 0, stage)->addChild(square(50));
    at("b", 100, 0, stage)->addChild(square(50));
    record({TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP,
            MouseEvent::MOUSE_DOWN, MouseEvent::CLICK});

    stage->pointerMove(10, 10);  // not touching: no move
    stage->pointerDown(10, 10);
    stage->pointerMove(20, 20);
    stage->pointerUp(20, 20);
    stage->pointerDown(10, 10);
    stage->pointerUp(110, 10);  // released over another object: no tap
    stage->processInput();
    EXPECT_EQ(log, (std::vector<std::string>{"touchBegin:a", "touchMove:a", "touchEnd:a", "touchTap:a",
                                             "touchBegin:a", "touchEnd:b"}));
    EXPECT_FALSE(stage->pointerPressed());
}

// The first move over a sends mouseOver before mouseMove. The press and release on a click it.
// Pressing on a and moving to b sends out, over and move with buttonDown set. The release over b
// has no click, since the press began on a. The wheel is not logged, and the touch type is
// recorded but never appears.
TEST_F(InputTest, MouseModeSendsMouseEventsClicksOverOutAndWheel) {
    at("a", 0, 0, stage)->addChild(square(50));
    at("b", 100, 0, stage)->addChild(square(50));
    bool buttonDownOnMove = false;
    int delta = 0;
    stage->addEventListener(MouseEvent::MOUSE_MOVE,
                            fn([&](const Value& v) { buttonDownOnMove = v.as<MouseEvent>()->buttonDown; }));
    stage->addEventListener(MouseEvent::MOUSE_WHEEL, fn([&](const Value& v) { delta = v.as<MouseEvent>()->delta; }));
    record({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
            MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, TouchEvent::TOUCH_BEGIN});

    stage->pointerMove(10, 10);
    stage->pointerDown(10, 10);
    stage->pointerUp(10, 10);
    stage->pointerDown(10, 10);
    stage->pointerMove(110, 10);
    stage->processInput();
    EXPECT_TRUE(buttonDownOnMove);
    stage->pointerUp(110, 10);
    stage->wheel(110, 10, -3);
    stage->processInput();
    EXPECT_EQ(delta, -3);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver:a", "mouseMove:a", "mouseDown:a", "mouseUp:a", "click:a",
                                             "mouseDown:a", "mouseOut:a", "mouseOver:b", "mouseMove:b", "mouseUp:b"}));
}

// In mouse mode: hovering gives Over and pressing gives Down. Moving off while pressed gives Up,
// and coming back pressed gives Down again. Releasing inside gives Over. In touch mode there is no
// hover, so release and plain moves leave Up.
TEST_F(InputTest, ButtonStatesFollowThePointer) {
    auto up = square(30, 1), over = square(30, 2), down = square(30, 3);
    auto button = SimpleButton::make(up, over, down, square(30));
    stage->addChild(button);
    struct Step {
        Stage::InputMode mode;
        char action;  // m: move, d: down, u: up
        double x;
        SimpleButton::State expected;
    };
    using S = SimpleButton::State;
    const auto M = Stage::InputMode::Mouse, T = Stage::InputMode::Touch;
    const Step steps[] = {
        {M, 'm', 10, S::Over}, {M, 'd', 10, S::Down}, {M, 'm', 100, S::Up}, {M, 'm', 10, S::Down},
        {M, 'u', 10, S::Over}, {M, 'm', 100, S::Up},  {T, 'd', 10, S::Down}, {T, 'u', 10, S::Up},
        {T, 'm', 10, S::Up},
    };
    for (const auto& s : steps) {
        stage->setInputMode(s.mode);
        if (s.action == 'm') stage->pointerMove(s.x, 10);
        else if (s.action == 'd') stage->pointerDown(s.x, 10);
        else stage->pointerUp(s.x, 10);
        stage->processInput();
        EXPECT_EQ(button->state(), s.expected) << s.action << " at " << s.x;
    }
    // Setting Down by hand must show the down art.
    button->setState(S::Down);
    EXPECT_EQ(button->currentState(), down);
}

TEST_F(InputTest, ListenerRemovingItsTargetDoesNotBreakDelivery) {
    stage->setInputMode(Stage::InputMode::Touch);
    auto a = at("a", 0, 0, stage);
    a->addChild(square(50));
    // The listener removes a during touchBegin, so the release at the same point finds only the
    // stage.
    a->addEventListener(TouchEvent::TOUCH_BEGIN, fn([&] { stage->removeChild(a); }));
    record({TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP});
    stage->pointerDown(10, 10);
    stage->pointerUp(10, 10);
    stage->processInput();
    // The release lands on the stage, not on the object pressed: no tap.
    EXPECT_EQ(log, std::vector<std::string>{"touchEnd:<stage>"});
    EXPECT_EQ(a->parent(), nullptr);
}

// The screen base: a screen built from a symbol of "1_UI.swf" on the UI
// layer, releases over named children routed to "event_" + name after the
// button sound, the platform's release event, and closing.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "TestLibraries.h"
#include "game/sound/JSoundControl.h"
#include "game/ui/base/JAbsUIControl.h"
#include "rt/display/MovieClip.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

// A screen that handles "btn_yes" and "btn_clip" and counts its frames.
class ProbeScreen : public JAbsUIControl {
    MARBEK_CLASS("test", ProbeScreen)

public:
    // yes and clip count handler calls; frames counts updateFrame calls made by the controller's
    // frame update.
    int yes = 0, clip = 0, frames = 0;
    void event_btn_yes() { ++yes; }
    void event_btn_clip() { ++clip; }
    void updateFrame() override { ++frames; }
    // Names JAbsUIControl as the base whose table this one extends. Only the two listed methods
    // receive releases, so btn_no has no handler on this screen.
    MARBEK_UI_HANDLERS(ProbeScreen, JAbsUIControl, MARBEK_HANDLER(event_btn_yes), MARBEK_HANDLER(event_btn_clip))
};

// A subclass adds a handler and keeps its base's.
class ProbeScreenPlus : public ProbeScreen {
    MARBEK_CLASS("test", ProbeScreenPlus)

public:
    int no = 0;
    void event_btn_no() { ++no; }
    // Lists only event_btn_no, yet with ProbeScreen as its base the subclass test expects btn_yes
    // to reach event_btn_yes as well.
    MARBEK_UI_HANDLERS(ProbeScreenPlus, ProbeScreen, MARBEK_HANDLER(event_btn_no))
};

struct ScreenBaseTest : GameTest {
    // Libraries are written before the system starts and loaded after it. The device string picks
    // which release event the screens hear, as the release-case test shows. The sound library
    // holds only S_Btn_Down.
    void ready(const std::string& device = "ios") {
        writeLibrary("1_UI.swf", probeUiLibrary());
        writeLibrary("4_Sound.swf", soundLibrary({"S_Btn_Down"}));
        startSystem(device);
        ASSERT_TRUE(loadLibrary("1_UI.swf"));
        ASSERT_TRUE(loadLibrary("4_Sound.swf"));
    }
    // Builds a screen of type S: init wires it to the fixture's data, view and controller, then
    // initUI builds the ProbeView symbol. The first test shows this puts the clip, stopped, on top
    // of the UI layer and in the update list.
    template <class S>
    std::shared_ptr<S> open() {
        auto s = std::make_shared<S>();
        s->init(data, view, ctrl);
        s->initUI("ProbeView");
        return s;
    }
    // A press and release at the middle of a named child of the screen's clip.
    void tap(const JAbsUIControl& screen, const std::string& child, rt::Stage::InputMode mode) {
        // The child is looked up by instance name in the screen's clip; a missing name fails the
        // helper and prints the name.
        auto target = screen.model()->getChildByName(child);
        ASSERT_TRUE(target) << child;
        // The input mode is set before the tap, so the same press and release reaches the screen
        // as either touch or mouse input.
        stage->setInputMode(mode);
        // Tapping the centre lands inside the child even for btn_clip, whose child inner covers
        // its whole face.
        const auto c = centreOf(*target);
        quickTap(c.x, c.y);
    }
    // Times the button sound started: its slot's channel changes with every play.
    int buttonSounds() const {
        // Counts the slots holding S_Btn_Down. One name keeps one slot, so a result of 1 after two
        // releases shows the second play reused the first slot.
        int n = 0;
        for (const auto& slot : ctrl->SoundControl()->soundChannel()) n += slot.name == std::string("S_Btn_Down");
        return n;
    }
};

TEST_F(ScreenBaseTest, BuildsTheSymbolStoppedOnTopOfTheUiLayerAndJoinsTheUpdateList) {
    ready();
    auto first = open<ProbeScreen>();
    auto second = open<ProbeScreen>();
    auto ui = ctrl->CtnControl()->uiLayer();
    EXPECT_EQ(first->name(), "ProbeView");
    EXPECT_EQ(first->model()->parent(), ui);
    // second was opened last, so its clip's index is numChildren - 1.
    EXPECT_EQ(ui->getChildIndex(second->model()), ui->numChildren() - 1) << "the newest screen is on top";
    EXPECT_FALSE(first->model()->isPlaying());
    // One frame update calls updateFrame once on each open screen, showing both joined the update
    // list.
    ctrl->frameUpdate();
    EXPECT_EQ(first->frames, 1);
    EXPECT_EQ(second->frames, 1);
}

TEST_F(ScreenBaseTest, AReleaseOverAHandledChildSoundsOnceAndCallsItsHandlerOnce) {
    ready();
    auto screen = open<ProbeScreen>();
    tap(*screen, "btn_yes", rt::Stage::InputMode::Touch);
    EXPECT_EQ(screen->yes, 1);
    auto sound = ctrl->SoundControl();
    EXPECT_EQ(sound->soundChannel()[0].name, std::string("S_Btn_Down"));
    // The channel is kept to detect a new play, because a replay of the same name puts a new
    // channel in slot 0.
    auto firstPlay = sound->soundChannel()[0].channel;
    ASSERT_TRUE(firstPlay);

    // No handler for "btn_no": no call, no sound.
    tap(*screen, "btn_no", rt::Stage::InputMode::Touch);
    EXPECT_EQ(sound->soundChannel()[0].channel, firstPlay);
    // The index stays at 1: the ignored release started no sound, so the ring did not move.
    EXPECT_EQ(sound->sound_index(), 1);
    EXPECT_EQ(screen->yes, 1);

    tap(*screen, "btn_yes", rt::Stage::InputMode::Touch);
    EXPECT_EQ(screen->yes, 2);
    EXPECT_NE(sound->soundChannel()[0].channel, firstPlay) << "a second release sounds again";
    EXPECT_EQ(buttonSounds(), 1) << "in the same slot";
}

TEST_F(ScreenBaseTest, ASubclassTableAddsToItsBaseTable) {
    ready();
    auto screen = open<ProbeScreenPlus>();
    tap(*screen, "btn_no", rt::Stage::InputMode::Touch);
    tap(*screen, "btn_yes", rt::Stage::InputMode::Touch);
    EXPECT_EQ(screen->no, 1);
    EXPECT_EQ(screen->yes, 1);
    // A name with no event_ method in either table is not handled.
    EXPECT_FALSE(screen->handlesChild("btn_other"));
}

TEST_F(ScreenBaseTest, AClipButtonAnswersToItsOwnNameOnlyWhenItsChildrenTakeNoInput) {
    ready();
    auto screen = open<ProbeScreen>();
    tap(*screen, "btn_clip", rt::Stage::InputMode::Touch);
    // btn_clip is a plain clip. While its children take input, the release's target is inner,
    // whose name has no handler.
    EXPECT_EQ(screen->clip, 0) << "the release went to its child \"inner\"";
    // With mouseChildren off the clip itself becomes the target, so its own name routes to
    // event_btn_clip.
    screen->model()->child<rt::MovieClip>("btn_clip")->setMouseChildren(false);
    tap(*screen, "btn_clip", rt::Stage::InputMode::Touch);
    EXPECT_EQ(screen->clip, 1);
}

// The device to start, the input mode used for the tap, and whether event_btn_yes should run.
struct ReleaseCase {
    const char* device;
    rt::Stage::InputMode mode;
    bool handled;
};

TEST_F(ScreenBaseTest, MobileScreensHearTouchEndAndDesktopScreensMouseUp) {
    const ReleaseCase cases[] = {
        {"ios", rt::Stage::InputMode::Touch, true},      {"ios", rt::Stage::InputMode::Mouse, false},
        {"android", rt::Stage::InputMode::Touch, true},  {"android", rt::Stage::InputMode::Mouse, false},
        {"desktop", rt::Stage::InputMode::Mouse, true},  {"desktop", rt::Stage::InputMode::Touch, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.mode == rt::Stage::InputMode::Touch ? " touch" : " mouse"));
        // TearDown then SetUp gives each case a fresh system, because the device is chosen only
        // when ready starts the system.
        TearDown();
        SetUp();
        ready(c.device);
        auto screen = open<ProbeScreen>();
        tap(*screen, "btn_yes", c.mode);
        EXPECT_EQ(screen->yes, c.handled ? 1 : 0);
    }
}

TEST_F(ScreenBaseTest, DeleteMeTakesTheScreenOffAndASecondDeleteMeDoesNothing) {
    ready();
    auto screen = open<ProbeScreen>();
    // The clip is kept because model() returns null once the screen is closed.
    auto clip = screen->model();
    screen->deleteMe();
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_EQ(screen->model(), nullptr);
    ctrl->frameUpdate();
    EXPECT_EQ(screen->frames, 0) << "no updateFrame after closing";
    EXPECT_FALSE(clip->hasEventListener("touchEnd"));
    EXPECT_NO_THROW(screen->deleteMe());
    // A release still dispatched on the old clip reaches nothing.
    clip->child<rt::DisplayObject>("btn_yes")->dispatchEvent("touchEnd", true);
    EXPECT_EQ(screen->yes, 0);
}

// A handler that closes its own screen while the update list was its only holder.
class SelfClosingScreen : public JAbsUIControl {
    MARBEK_CLASS("test", SelfClosingScreen)

public:
    // Static, so the count outlives the screen, which is destroyed inside its own handler.
    static inline int closed = 0;
    void event_btn_yes() {
        // deleteMe drops the update list's hold, which here is the last one; the test expects the
        // object to expire only after the handler returns.
        deleteMe();
        ++closed;  // still a live object here
    }
    MARBEK_UI_HANDLERS(SelfClosingScreen, JAbsUIControl, MARBEK_HANDLER(event_btn_yes))
};

TEST_F(ScreenBaseTest, AHandlerMayCloseItsOwnScreen) {
    ready();
    std::weak_ptr<SelfClosingScreen> weak;
    {
        // The local shared_ptr ends with this scope, leaving the update list as the screen's only
        // holder.
        auto screen = open<SelfClosingScreen>();
        weak = screen;
    }
    ASSERT_FALSE(weak.expired()) << "the update list holds an open screen";
    // A raw pointer is taken so the test holds no shared_ptr; the temporary from lock is released
    // at the end of the statement.
    SelfClosingScreen* screen = weak.lock().get();
    auto clip = screen->model();
    // Reset because a static keeps its value across tests.
    SelfClosingScreen::closed = 0;
    tap(*screen, "btn_yes", rt::Stage::InputMode::Touch);
    EXPECT_EQ(SelfClosingScreen::closed, 1);
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_TRUE(weak.expired()) << "nothing holds a closed screen";
}

}  // namespace

// The window with SDL's dummy video driver: desktop input arrives in stage
// coordinates through the letterbox, focus changes and closing are reported.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rt/shell/Window.h"
#include "rt/system/Keyboard.h"

namespace {

// Each callback is logged as a string. The wheel entry keeps only its delta, and key ignores its
// second argument.
struct WindowRecorder : rt::WindowListener {
    std::vector<std::string> log;
    static std::string xy(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    void pointerDown(double x, double y) override { log.push_back("down " + xy(x, y)); }
    void pointerMove(double x, double y) override { log.push_back("move " + xy(x, y)); }
    void pointerUp(double x, double y) override { log.push_back("up " + xy(x, y)); }
    void wheel(double x, double y, int delta) override { log.push_back("wheel " + std::to_string(delta)); }
    void key(uint32_t code, uint32_t, bool down) override {
        log.push_back(std::string(down ? "keydown " : "keyup ") + std::to_string(code));
    }
    void focus(bool active) override { log.push_back(active ? "focus" : "blur"); }
    void closeRequested() override { log.push_back("close"); }
};

// SDL_PushEvent copies the event into the queue, so pushing a local copy is enough.
void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(Window, InputArrivesInStageCoordinatesAndFocusAndCloseAreReported) {
    // The last argument 0 keeps any video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    // The stage is 200 by 300 at scale 2.0. Desktop positions are expected halved: (100, 60)
    // becomes (50, 30), (300, 500) becomes (150, 250), and (398, 598) becomes (199, 299).
    auto w = rt::Window::open("test", 200, 300, 2.0, &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(2.0, w->scale());
    WindowRecorder r;
    // Events queued when the window opened are drained and discarded so only the pushed ones are
    // checked.
    w->pollEvents(r);  // whatever the driver sent on opening
    r.log.clear();

    push(button(SDL_MOUSEBUTTONDOWN, 100, 60));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 500;
    push(motion);
    push(button(SDL_MOUSEBUTTONUP, 398, 598));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    w->pollEvents(r);

    // Escape arrives as key code 27. Minimizing is reported as a blur and restoring as a focus,
    // after the explicit focus loss.
    const std::vector<std::string> expected = {"down 50,30", "move 150,250", "up 199,299", "keydown 27",
                                               "blur", "blur", "focus", "close"};
    EXPECT_EQ(expected, r.log);

    // Frames of the stage's size are shown without complaint.
    std::vector<uint32_t> frame(200 * 300, 0xFF336699u);
    // The row stride is 200 pixels of 4 bytes each.
    w->present(frame.data(), 200 * 4);
}

}  // namespace

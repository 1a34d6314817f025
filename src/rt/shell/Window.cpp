/*
 * Opens an SDL2 window sized to the stage, shows each frame of stage pixels letterboxed in it, and
 * turns desktop events into WindowListener calls in stage coordinates. open() picks one of two
 * drawing paths and keeps it for the window's life. If the window's own surface has an
 * ARGB-compatible layout, BoxScaler writes stage pixels straight into it, through surface() and
 * presentSurface(). Otherwise a streaming texture goes through SDL's renderer, through
 * openRenderer() and show(). updateViewport() sets the letterbox rectangle that toStage(),
 * pushPointer() and both paths share. needsPresent_ ties resizes and exposes in handle() to the
 * next present.
 */
#include "Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <cmath>

#include "rt/core/Milestones.h"
#include "rt/system/Keyboard.h"

namespace rt {

namespace {

// Letters map to capitals, so SDLK_c gives 'A' + 2 = 'C'. Digits keep their SDL value, which is
// already the ASCII digit. Every other unlisted key gives 0, and handle() then drops the event.
uint32_t runtimeKeyCode(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Keyboard::ESCAPE;
        case SDLK_AC_BACK: return Keyboard::BACK;
        case SDLK_MENU: return Keyboard::MENU;
        case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
        case SDLK_TAB: return Keyboard::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Keyboard::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Keyboard::CONTROL;
        case SDLK_SPACE: return Keyboard::SPACE;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_DELETE: return Keyboard::DELETE_KEY;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return uint32_t('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return uint32_t(k);
    return 0;
}

// Only Shift picks a letter's case: 'c' with Shift gives 'C' (67), and without it 'c' (99).
// Letters return before the printable test. That test passes ASCII 32 to 126 unchanged, and Return
// gives 13.
uint32_t charCodeOf(SDL_Keycode k, uint16_t mod) {
    if (k >= SDLK_a && k <= SDLK_z) return uint32_t((mod & KMOD_SHIFT) ? 'A' + (k - SDLK_a) : k);
    if (k >= SDLK_SPACE && k < 127) return uint32_t(k);
    if (k == SDLK_RETURN) return 13;
    return 0;
}

}  // namespace

// If no error pointer is given, a failure still returns null but explains nothing.
std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, double zoom, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // On every later return, whether it fails or succeeds, the Window destructor quits the video
    // subsystem started here.
    if (milestonesRecorded()) markMilestone("window: video system started");
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see is no use unless it was asked for by name (tests).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // A headless driver is accepted only when SDL_VIDEODRIVER names exactly the driver SDL picked.
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
        // No Window exists yet to quit the subsystem on destruction, so it is quit here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = "no display to show a window on (DISPLAY is not set)";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->width_ = width;
    w->height_ = height;

    double scale = zoom;
    // The negated test also sends a NaN zoom to the fit. If display 0's usable bounds cannot be
    // read, the stage size stands in for them. Example: a 1920x1080 stage on a 1366x728 usable
    // area gives min(1350/1920, 680/1080) ≈ 0.63, so the window is 1209x680.
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, width, height};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, width, height};
        // Room for the window's frame and title bar.
        double fit = std::min((usable.w - 16) / double(width), (usable.h - 48) / double(height));
        scale = std::clamp(fit, 0.1, 1.0);
    }
    w->scale_ = scale;
    // The window is never smaller than 1x1 point, however small the scale.
    int ww = std::max(1, int(std::lround(width * scale)));
    int wh = std::max(1, int(std::lround(height * scale)));

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A touch screen's taps already arrive as mouse events; do not double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (milestonesRecorded()) markMilestone("window: made");
    // The window's own pixels, sent up a rectangle at a time, cost a fraction
    // of a renderer that composites and swaps the whole window on every
    // present; and SDL must not put such a renderer behind them either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Surface* s = SDL_GetWindowSurface(w->window_)) {
        const SDL_PixelFormat* f = s->format;
        // The surface is used only for 4-byte pixels with red, green and blue in the same bits as
        // the stage's ARGB32, so the scaler can write them unconverted.
        w->useSurface_ = f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
                         f->Bmask == 0x000000FFu;
        if (!w->useSurface_)
            std::fprintf(stderr, "window: its pixels are %s; drawing through SDL's renderer instead\n",
                         SDL_GetPixelFormatName(f->format));
    } else {
        std::fprintf(stderr, "window: no pixels of its own (%s); drawing through SDL's renderer instead\n",
                     SDL_GetError());
    }
    // This runs only when the surface path was rejected, so exactly one of the two paths is ever
    // set up.
    if (!w->useSurface_ && !w->openRenderer(error)) return nullptr;
    if (milestonesRecorded()) markMilestone("window: pixels ready");
    // The letterbox must exist before the first event or present uses it.
    w->updateViewport();
    return w;
}

bool Window::openRenderer(std::string* error) {
    // An accelerated renderer with vsync is tried first, then a software one.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // The texture has the stage's size, not the window's: scaling happens when show() copies it
    // into the letterbox.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
        if (error) *error = std::string("cannot make the stage's texture: ") + SDL_GetError();
        return false;
    }
    return true;
}

Window::~Window() {
    // Any of the handles can be null after a partial open, so each is checked.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::updateViewport() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // The largest uniform scale that fits, centred. Example: an 800x600 stage in a 1000x600 window
    // gives s = 1, a view of 800x600 at x = 100, y = 0.
    double s = std::min(ww / double(width_), wh / double(height_));
    viewW_ = width_ * s;
    viewH_ = height_ * s;
    viewX_ = (ww - viewW_) / 2;
    viewY_ = (wh - viewH_) / 2;
}

void Window::toStage(int wx, int wy, double& sx, double& sy) const {
    // Points in the black bands map outside 0..width; with the view above, window x = 50 gives
    // stage x = -50.
    sx = (wx - viewX_) * width_ / viewW_;
    sy = (wy - viewY_) * height_ / viewH_;
}

bool Window::present(const uint32_t* pixels, int strideBytes, ArgbImage* shown) {
    if (useSurface_) return presentSurface(pixels, strideBytes, nullptr, shown);
    SDL_UpdateTexture(texture_, nullptr, pixels, strideBytes);
    // The whole stage counts as uploaded, whatever changed.
    uploadedPixels_ += uint64_t(width_) * uint64_t(height_);
    bool read = true;
    show(shown, read);
    return read;
}

bool Window::presentChanged(const uint32_t* pixels, int strideBytes, const std::vector<PixelBox>& changed,
                            ArgbImage* shown) {
    if (needsPresent_) return present(pixels, strideBytes, shown);
    if (useSurface_) return presentSurface(pixels, strideBytes, &changed, shown);
    const PixelBox whole{0, 0, width_, height_};
    for (const PixelBox& b0 : changed) {
        const PixelBox b = b0.intersect(whole);
        if (b.empty()) continue;
        const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        // The byte offset of the box's top-left pixel: rows of strideBytes, then 4 bytes per ARGB
        // pixel.
        const auto* from = reinterpret_cast<const uint8_t*>(pixels) + size_t(b.y0) * size_t(strideBytes) + size_t(b.x0) * 4;
        SDL_UpdateTexture(texture_, &r, from, strideBytes);
        // Only the clipped box is counted, though show() below still redraws the whole texture
        // into the window.
        uploadedPixels_ += uint64_t(b.area());
    }
    bool read = true;
    show(shown, read);
    return read;
}

SDL_Surface* Window::surface() {
    // A resize leaves the old pixels behind; SDL makes new ones of the new size.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return nullptr;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Letterbox in the surface's pixels (which differ from window points on high-DPI screens).
    const double px = s->w / double(std::max(ww, 1)), py = s->h / double(std::max(wh, 1));
    const int x0 = int(std::lround(viewX_ * px)), y0 = int(std::lround(viewY_ * py));
    const PixelBox to = PixelBox{x0, y0, x0 + int(std::lround(viewW_ * px)), y0 + int(std::lround(viewH_ * py))}
                            .intersect(PixelBox{0, 0, s->w, s->h});
    // A new letterbox, after a resize or a DPI change, makes the next present redraw everything,
    // bands included.
    if (!(to == scaler_.target())) needsPresent_ = true;
    scaler_.setGeometry(width_, height_, to);
    return s;
}

bool Window::presentSurface(const uint32_t* pixels, int strideBytes, const std::vector<PixelBox>* changed,
                            ArgbImage* shown) {
    SDL_Surface* s = surface();
    if (!s) return false;
    // A partial update is dropped here if surface() has just found that the geometry changed.
    if (needsPresent_) changed = nullptr;  // the whole window, letterbox and all
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    auto* out = static_cast<uint32_t*>(s->pixels);
    rects_.clear();
    if (!changed) {
        // Black bands where the stage does not reach; the stage's own pixels
        // are written once, by the scaler.
        const PixelBox& t = scaler_.target();
        const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
        // The four bands are above, below, left and right of the target. The side bands span only
        // the target's rows, so no pixel is filled twice.
        for (const SDL_Rect& band : {SDL_Rect{0, 0, s->w, t.y0}, SDL_Rect{0, t.y1, s->w, s->h - t.y1},
                                     SDL_Rect{0, t.y0, t.x0, t.y1 - t.y0}, SDL_Rect{t.x1, t.y0, s->w - t.x1, t.y1 - t.y0}})
            if (band.w > 0 && band.h > 0) SDL_FillRect(s, &band, black);
        scaler_.scale(pixels, strideBytes, out, s->pitch, scaler_.target());
        uploadedPixels_ += uint64_t(width_) * uint64_t(height_);
    } else {
        const PixelBox whole{0, 0, width_, height_};
        for (const PixelBox& b0 : *changed) {
            const PixelBox b = b0.intersect(whole);
            if (b.empty()) continue;
            // A changed stage box can reach a larger or shifted region of the window; only that
            // region is rescaled and sent.
            const PixelBox d = scaler_.reach(b);
            if (d.empty()) continue;
            scaler_.scale(pixels, strideBytes, out, s->pitch, d);
            rects_.push_back(SDL_Rect{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0});
            // The stage box's area is counted, not the window pixels it reached.
            uploadedPixels_ += uint64_t(b.area());
        }
    }
    bool read = true;
    if (shown) {
        shown->width = s->w;
        shown->height = s->h;
        shown->pixels.resize(size_t(s->w) * size_t(s->h));
        for (int y = 0; y < s->h; ++y) {
            // The row uses pitch, which may be wider than w * 4 bytes. The readback happens before
            // the surface is unlocked, while its pixels are still valid to read.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
            uint32_t* to = shown->pixels.data() + size_t(y) * size_t(s->w);
            for (int x = 0; x < s->w; ++x) to[x] = row[x] | 0xFF000000u;  // the screen is opaque
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    int sent = 0;
    if (!changed) sent = SDL_UpdateWindowSurface(window_);
    else if (!rects_.empty()) sent = SDL_UpdateWindowSurfaceRects(window_, rects_.data(), int(rects_.size()));
    ++presents_;
    needsPresent_ = false;
    // The result is false if the surface was missing or SDL failed to send it.
    return read && sent == 0;
}

void Window::show(ArgbImage* shown, bool& read) {
    // Letterbox in output pixels (which differ from window points on high-DPI screens).
    int ow = 1, oh = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    double px = ow / double(std::max(ww, 1)), py = oh / double(std::max(wh, 1));
    SDL_Rect dst{int(std::lround(viewX_ * px)), int(std::lround(viewY_ * py)), int(std::lround(viewW_ * px)),
                 int(std::lround(viewH_ * py))};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    if (shown) {
        // Read before the swap: afterwards the back buffer holds nothing defined.
        shown->width = ow;
        shown->height = oh;
        // The pixels are zeroed first, so a failed read still yields opaque black once the alpha
        // is forced below.
        shown->pixels.assign(static_cast<size_t>(ow) * oh, 0);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown->pixels.data(), ow * 4) == 0;
        for (uint32_t& p : shown->pixels) p |= 0xFF000000u;  // the screen is opaque
    }
    SDL_RenderPresent(renderer_);
    ++presents_;
    needsPresent_ = false;
}

void Window::handle(const SDL_Event& e, WindowListener& l) {
    double x = 0, y = 0;
    switch (e.type) {
        // Both the application quit event and the window's close button reach the listener the
        // same way.
        case SDL_QUIT:
            l.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: l.closeRequested(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                // Each of these events calls focus(), so the listener may be told the same state
                // more than once in a row.
                case SDL_WINDOWEVENT_MINIMIZED: l.focus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: l.focus(true); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // The letterbox is recomputed before any later mouse event is mapped through
                    // it.
                    updateViewport();
                    needsPresent_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: needsPresent_ = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            toStage(e.button.x, e.button.y, x, y);
            buttonDown_ = true;
            SDL_CaptureMouse(SDL_TRUE);  // the release reaches us even outside the window
            l.pointerDown(x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            // An up is forwarded only after a down was seen here, so the listener never gets an
            // unmatched release.
            if (e.button.button != SDL_BUTTON_LEFT || !buttonDown_) break;
            toStage(e.button.x, e.button.y, x, y);
            buttonDown_ = false;
            SDL_CaptureMouse(SDL_FALSE);
            l.pointerUp(x, y);
            break;
        case SDL_MOUSEMOTION:
            // Motion is forwarded whether or not the button is held, and may lie outside the
            // stage.
            toStage(e.motion.x, e.motion.y, x, y);
            l.pointerMove(x, y);
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The wheel event carries no position here, so the pointer's current position is read
            // instead.
            SDL_GetMouseState(&mx, &my);
            toStage(mx, my, x, y);
            // Example: one notch up, not flipped, gives y = 1, which calls wheel(x, y, 3).
            int delta = e.wheel.y * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
            if (delta != 0) l.wheel(x, y, delta * 3);  // three lines a notch, as desktops scroll
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeats are dropped, so each physical press gives exactly one down and one up.
            if (e.key.repeat) break;
            uint32_t code = runtimeKeyCode(e.key.keysym.sym);
            if (code != 0) l.key(code, charCodeOf(e.key.keysym.sym, e.key.keysym.mod), e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

void Window::pushPointer(Pointer what, double x, double y) {
    // The inverse of toStage(). With the 800x600 stage letterboxed at x = 100 as above, stage
    // point (400, 300) becomes window point (500, 300).
    const int wx = static_cast<int>(std::lround(viewX_ + x * viewW_ / width_));
    const int wy = static_cast<int>(std::lround(viewY_ + y * viewH_ / height_));
    SDL_Event e{};
    const Uint32 id = SDL_GetWindowID(window_);
    if (what == Pointer::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        // The held state is read when the event is pushed, not when it is handled. A down queued
        // just before is not yet reflected.
        e.motion.state = buttonDown_ ? SDL_BUTTON_LMASK : 0;
        e.motion.x = wx;
        e.motion.y = wy;
        // The relative motion is measured from the last pushed event, which starts at 0,0, not
        // from the real pointer.
        e.motion.xrel = wx - lastPushX_;
        e.motion.yrel = wy - lastPushY_;
    } else {
        e.type = what == Pointer::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = what == Pointer::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = wx;
        e.button.y = wy;
    }
    e.common.timestamp = SDL_GetTicks();
    lastPushX_ = wx;
    lastPushY_ = wy;
    // Pushed events go through handle() like real ones, so a pushed down also sets buttonDown_ and
    // captures the mouse.
    SDL_PushEvent(&e);
}

void Window::pushClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    // handle() turns this into closeRequested(), the same as a real close button.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

void Window::pollEvents(WindowListener& listener) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, listener);
}

void Window::waitEvents(WindowListener& listener, int ms) {
    SDL_Event e;
    // With ms of 0 or less there is no sleep, just a drain. Otherwise the first event to arrive is
    // handled, then everything queued after it.
    if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) handle(e, listener);
    pollEvents(listener);
}

}  // namespace rt

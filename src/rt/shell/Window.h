#pragma once
// The program's window (SDL2): shows the stage's pixels scaled to fit,
// letterboxed, and turns the desktop's mouse, wheel, keys and focus changes
// into calls on a WindowListener, in stage coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/pictures/ArgbImage.h"
#include "rt/render/BoxScaler.h"
#include "rt/render/DrawRules.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace rt {

class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void pointerDown(double x, double y) = 0;
    virtual void pointerMove(double x, double y) = 0;
    virtual void pointerUp(double x, double y) = 0;
    virtual void wheel(double x, double y, int delta) = 0;
    // keyCode in the runtime's codes (Keyboard.h); charCode 0 when the key types nothing.
    virtual void key(uint32_t keyCode, uint32_t charCode, bool down) = 0;
    // Focus gained (true) or lost or minimised (false); sent on every change.
    virtual void focus(bool active) = 0;
    virtual void closeRequested() = 0;
};

class Window {
public:
    // Opens a window for a stage of width x height. zoom > 0 fixes the scale;
    // otherwise the window is as large as fits the desktop, never above 1:1.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, double zoom, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows a frame of the stage's size (premultiplied ARGB32, opaque where the stage is).
    // With `shown`, also reads the window's own pixels back as they go to the
    // screen (letterbox included, at the window's output size); false when
    // the window cannot be read.
    bool present(const uint32_t* pixels, int strideBytes, ArgbImage* shown = nullptr);
    // Shows a frame of which only `changed` differs from the frame shown
    // last: only those boxes are uploaded (all of it after the window was
    // exposed, resized or never shown).
    // With `shown`, reads the window's pixels back as present() does.
    bool presentChanged(const uint32_t* pixels, int strideBytes, const std::vector<PixelBox>& changed,
                        ArgbImage* shown = nullptr);
    // Whether the window must be shown again though no pixel changed (it was
    // exposed or resized).
    bool needsPresent() const { return needsPresent_; }
    // Frames shown so far, and the stage pixels uploaded for them.
    uint64_t presents() const { return presents_; }
    uint64_t uploadedPixels() const { return uploadedPixels_; }
    // Hands every waiting event to the listener.
    void pollEvents(WindowListener& listener);
    // Sleeps until an event arrives or `ms` passed, then hands events over.
    void waitEvents(WindowListener& listener, int ms);

    // Puts input into the window's own event queue as the desktop delivers
    // it (stage coordinates, turned into window points through the current
    // letterbox); the next pollEvents hands it to the listener like any other.
    // Scripted runs play their taps this way, through the window's own code.
    enum class Pointer { Down, Move, Up };
    void pushPointer(Pointer what, double x, double y);
    // Puts a close request of this window into its queue, as the window
    // manager's close button does.
    void pushClose();

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    double scale() const { return scale_; }
    // Window points to stage coordinates (through the current letterbox).
    void toStage(int wx, int wy, double& sx, double& sy) const;

private:
    Window() = default;
    void handle(const SDL_Event& e, WindowListener& listener);
    void updateViewport();
    bool openRenderer(std::string* error);
    // Through the window's own pixels (an X shared-memory image, say): only
    // the boxes' rectangles are scaled into them and sent to the screen.
    SDL_Surface* surface();
    bool presentSurface(const uint32_t* pixels, int strideBytes, const std::vector<PixelBox>* changed, ArgbImage* shown);
    // Through SDL's renderer, where the window has no pixels of its own.
    void show(ArgbImage* shown, bool& read);

    SDL_Window* window_ = nullptr;
    bool useSurface_ = false;
    BoxScaler scaler_;
    std::vector<SDL_Rect> rects_;  // kept from frame to frame
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    double scale_ = 1;
    // The stage's rectangle in the window, in window points.
    double viewX_ = 0, viewY_ = 0, viewW_ = 1, viewH_ = 1;
    bool buttonDown_ = false;
    bool needsPresent_ = true;   // the texture's whole content must go up (and be shown)
    uint64_t presents_ = 0, uploadedPixels_ = 0;
    int lastPushX_ = 0, lastPushY_ = 0;  // where the last pushed pointer event was
};

}  // namespace rt

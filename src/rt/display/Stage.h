#pragma once
// The root of the display list, one per run: stage size, scale mode and
// alignment, frame rate (with a change callback the frame loop follows), the
// pointer, and the two jobs the frame loop hands it every frame:
//
//  - processInput(): delivers the pointer input queued since the last call
//    through pointerDown/pointerMove/pointerUp/wheel (stage coordinates; the
//    window and the test scripts both feed it). Each input finds the deepest
//    visible object under the point that takes input and dispatches to it
//    with capture, target and bubble phases (the stage is the root of every
//    path, so stage listeners hear everything). Touch mode sends
//    "touchBegin", "touchMove" (while pressed), "touchEnd" and "touchTap"
//    (press and release on the same object); mouse mode sends "mouseDown",
//    "mouseMove", "mouseUp", "click", "mouseOver"/"mouseOut"; both send
//    "mouseWheel".
//  - advanceTimelines(): moves every playing movie clip on the display list
//    one frame on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DisplayObjectContainer.h"

namespace rt {

class SimpleButton;

class Stage : public DisplayObjectContainer {
public:
    enum class InputMode { Mouse, Touch };

    // Makes the one stage of the run for a screen of the given size (replacing any earlier one).
    static std::shared_ptr<Stage> create(int width, int height);
    // The stage made by create(), or null.
    static std::shared_ptr<Stage> current();
    // Drops the current stage (tests start from a clean slate).
    static void reset();

    Stage(int width, int height);
    ~Stage() override;

    std::string className() const override { return "Stage"; }
    bool isStage() const override { return true; }

    int stageWidth() const { return stageWidth_; }
    int stageHeight() const { return stageHeight_; }
    // Changes the stage size (a window resize) and dispatches "resize".
    void resize(int width, int height);
    int fullScreenWidth() const { return fullScreenWidth_; }
    int fullScreenHeight() const { return fullScreenHeight_; }
    void setFullScreenSize(int width, int height) { fullScreenWidth_ = width, fullScreenHeight_ = height; }
    const std::string& scaleMode() const { return scaleMode_; }
    void setScaleMode(const std::string& m) { scaleMode_ = m; }
    const std::string& align() const { return align_; }
    void setAlign(const std::string& a) { align_ = a; }
    double frameRate() const { return frameRate_; }
    // Clamped to 0.01..1000; the change callback hears the new rate.
    void setFrameRate(double fps);
    void setFrameRateListener(std::function<void(double)> listener) { frameRateListener_ = std::move(listener); }
    bool showDefaultContextMenu() const { return showDefaultContextMenu_; }
    void setShowDefaultContextMenu(bool v) { showDefaultContextMenu_ = v; }
    uint32_t color() const { return color_; }
    void setColor(uint32_t c) { color_ = c & 0xFFFFFF; }

    // ---- input
    InputMode inputMode() const { return inputMode_; }
    void setInputMode(InputMode m) { inputMode_ = m; }
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    void wheel(double x, double y, int delta);
    void processInput();
    size_t pendingInput() const { return queue_.size(); }
    // The pointer as last delivered, in stage coordinates.
    double pointerX() const { return pointerX_; }
    double pointerY() const { return pointerY_; }
    bool pointerPressed() const { return pressed_; }
    // The object that input at this stage point goes to (the stage when nothing else takes it).
    std::shared_ptr<InteractiveObject> hitTarget(double x, double y);

    // ---- timelines
    void advanceTimelines();
    struct TimelineEntry {
        std::shared_ptr<DisplayObject> clip;
        std::shared_ptr<DisplayObject> anchor;  // must still be on the stage when the clip's turn comes; null: the clip
    };

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    struct PendingInput {
        enum class Kind { Down, Move, Up, Wheel } kind;
        double x, y;
        int delta;
    };
    void deliver(const PendingInput& in);
    void dispatchPointer(const std::shared_ptr<InteractiveObject>& target, const char* type,
                         const std::shared_ptr<InteractiveObject>& related = nullptr, int delta = 0);
    void trackOver(const std::shared_ptr<InteractiveObject>& target);
    void updateButtons(const std::shared_ptr<InteractiveObject>& target);

    int stageWidth_, stageHeight_, fullScreenWidth_, fullScreenHeight_;
    std::string scaleMode_ = "showAll";
    std::string align_;
    double frameRate_ = 24;
    std::function<void(double)> frameRateListener_;
    bool showDefaultContextMenu_ = true;
    uint32_t color_ = 0xFFFFFF;

    InputMode inputMode_ = InputMode::Mouse;
    std::vector<PendingInput> queue_;
    double pointerX_ = 0, pointerY_ = 0;
    bool pressed_ = false;
    std::weak_ptr<InteractiveObject> pressTarget_;
    std::weak_ptr<InteractiveObject> overTarget_;
    std::weak_ptr<SimpleButton> hoverButton_;

    std::vector<TimelineEntry> timelineScratch_;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt

#pragma once
// A sprite with a timeline of frames (see Timeline.h). Movie clips are
// dynamic: besides their built-in properties and named children they take
// properties of their own by name.
//
// Frames are numbered from 1. gotoAndStop/gotoAndPlay take a number (clamped
// to 1..totalFrames) or a label (an unknown label is an ArgumentError).
// Entering a frame places its children and then runs its frame script.
// While playing, the stage's advanceTimelines() moves the clip one frame per
// frame, looping after the last. A frame the clip has just been sent to, or
// the first frame of a clip that has just joined the stage, is shown once
// before the playhead moves on.
#include <vector>

#include "Sprite.h"
#include "Timeline.h"
#include "rt/core/Function.h"

namespace rt {

class MovieClip : public Sprite {
public:
    MovieClip() = default;
    static std::shared_ptr<MovieClip> make() { return std::make_shared<MovieClip>(); }
    static std::shared_ptr<MovieClip> make(TimelinePtr timeline);

    std::string className() const override { return "MovieClip"; }
    bool isDynamic() const override { return true; }

    // Installs a timeline and builds its first frame; the clip plays from there.
    // The clip must already be owned by a shared_ptr (its children get events).
    void setTimeline(TimelinePtr timeline);
    const TimelinePtr& timeline() const { return timeline_; }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const { return timeline_ ? timeline_->totalFrames() : 1; }
    // The label of the current frame or the nearest labelled frame before it; null when none.
    Value currentLabel() const;
    // The label of exactly the current frame; null when none.
    Value currentFrameLabel() const;
    std::shared_ptr<Array> currentLabels() const;
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndPlay(const Value& frame);
    void gotoAndStop(const Value& frame);
    void gotoAndPlay(int frame) { gotoAndPlay(Value(frame)); }
    void gotoAndStop(int frame) { gotoAndStop(Value(frame)); }
    void gotoAndPlay(const char* label) { gotoAndPlay(Value(label)); }
    void gotoAndStop(const char* label) { gotoAndStop(Value(label)); }
    void nextFrame();
    void prevFrame();
    // The script for a frame, given by its 0-based index as the runtime does;
    // null removes it.
    void addFrameScript(int frameIndex, FunctionPtr script);

    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }

    // One step of the playhead (the stage calls it for every playing clip).
    void advanceFrame();
    // Whether advanceTimelines() should leave this clip where it is this time.
    bool heldThisAdvance() const;

    void stageChanged(bool nowOnStage) override;

    // Brackets the stage's advance of all timelines (see heldThisAdvance).
    static void beginAdvance();
    static void endAdvance();

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    struct Slot {
        int key;
        DisplayObjectPtr object;
        FramePlacement applied;
    };
    int resolveFrame(const Value& frame) const;
    void enterFrame(int frame);
    void placeFrame(int frame);
    void runFrameScript(int frame);
    void hold();
    int insertionIndex(const TimelineFrame& frame, size_t placementIndex) const;
    void retire(int key, DisplayObjectPtr object);
    DisplayObjectPtr reuseRetired(int key);

    TimelinePtr timeline_;
    int currentFrame_ = 1;
    bool playing_ = false;
    bool enabled_ = true;
    std::vector<Slot> slots_;
    std::vector<std::pair<int, DisplayObjectPtr>> retired_;  // (key, bitmap that left), see retire()
    std::vector<std::pair<int, FunctionPtr>> scripts_;  // (frame, script), 1-based frames
    uint64_t heldFor_ = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace rt

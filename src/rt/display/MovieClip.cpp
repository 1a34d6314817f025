#include "MovieClip.h"

#include <algorithm>
#include <cmath>

#include "Bitmap.h"
#include "DisplayKind.h"
#include "FrameLabel.h"
#include "PropertyNames.h"
#include "rt/core/Trace.h"

namespace rt {

namespace {

// The number of the stage's timeline advance in progress or last done, and
// whether one is in progress. A clip held for advance n is not moved by it.
uint64_t advanceSerial = 0;
bool advancing = false;

// Notes the placement a child was given. The factory is left out: the key
// already stands for the symbol, and copying a factory may allocate, for
// every moving child on every frame.
void noteApplied(FramePlacement& applied, const FramePlacement& p) {
    applied.key = p.key;
    applied.name = p.name;
    applied.matrix = p.matrix;
    applied.alpha = p.alpha;
    applied.visible = p.visible;
}

}  // namespace

void MovieClip::beginAdvance() {
    ++advanceSerial;
    advancing = true;
}

void MovieClip::endAdvance() { advancing = false; }

bool MovieClip::heldThisAdvance() const { return heldFor_ == advanceSerial; }

void MovieClip::hold() {
    // During an advance the frame just chosen is the one shown; nothing to hold.
    if (!advancing) heldFor_ = advanceSerial + 1;
}

std::shared_ptr<MovieClip> MovieClip::make(TimelinePtr timeline) {
    auto mc = std::make_shared<MovieClip>();
    mc->setTimeline(std::move(timeline));
    return mc;
}

void MovieClip::setTimeline(TimelinePtr timeline) {
    // Children of the old timeline go; children added by code stay.
    auto old = std::move(slots_);
    slots_.clear();
    retired_.clear();
    for (auto& s : old)
        if (s.object->parentRaw() == this) removeChild(s.object);
    timeline_ = std::move(timeline);
    currentFrame_ = 1;
    playing_ = timeline_ != nullptr;
    if (timeline_ && !timeline_->frames.empty()) placeFrame(1);
}

// ---------------------------------------------------------------- labels

Value MovieClip::currentLabel() const {
    if (!timeline_) return Value::null();
    const TimelineLabel* best = nullptr;
    for (auto& l : timeline_->labels)
        if (l.frame <= currentFrame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? Value(best->name) : Value::null();
}

Value MovieClip::currentFrameLabel() const {
    if (!timeline_) return Value::null();
    for (auto& l : timeline_->labels)
        if (l.frame == currentFrame_) return Value(l.name);
    return Value::null();
}

std::shared_ptr<Array> MovieClip::currentLabels() const {
    auto a = Array::make();
    if (timeline_)
        for (auto& l : timeline_->labels) a->push(Value(std::make_shared<FrameLabel>(l.name, l.frame)));
    return a;
}

// ---------------------------------------------------------------- playhead

int MovieClip::resolveFrame(const Value& frame) const {
    const int total = totalFrames();
    if (frame.isString()) {
        const std::string& label = frame.stringValue();
        if (timeline_)
            for (auto& l : timeline_->labels)
                if (l.name == label) return std::clamp(l.frame, 1, total);
        // Text that is a number names that frame.
        const double n = stringToNumber(label);
        if (label.empty() || std::isnan(n))
            throw ArgumentError("Frame label " + label + " not found in scene Scene 1.", 2109);
        return std::clamp(toInt32(n), 1, total);
    }
    const double n = frame.toNumber();
    if (std::isnan(n)) return 1;
    if (n >= total) return total;
    if (n <= 1) return 1;
    return static_cast<int>(n);
}

void MovieClip::gotoAndPlay(const Value& frame) {
    const int f = resolveFrame(frame);
    playing_ = true;
    hold();
    enterFrame(f);
}

void MovieClip::gotoAndStop(const Value& frame) {
    const int f = resolveFrame(frame);
    playing_ = false;
    hold();
    enterFrame(f);
}

void MovieClip::nextFrame() {
    playing_ = false;
    if (currentFrame_ < totalFrames()) enterFrame(currentFrame_ + 1);
}

void MovieClip::prevFrame() {
    playing_ = false;
    if (currentFrame_ > 1) enterFrame(currentFrame_ - 1);
}

void MovieClip::advanceFrame() {
    const int total = totalFrames();
    if (!playing_ || total <= 1) return;
    enterFrame(currentFrame_ >= total ? 1 : currentFrame_ + 1);
}

void MovieClip::addFrameScript(int frameIndex, FunctionPtr script) {
    const int frame = frameIndex + 1;
    std::erase_if(scripts_, [&](const auto& s) { return s.first == frame; });
    if (script) scripts_.emplace_back(frame, std::move(script));
}

void MovieClip::enterFrame(int frame) {
    if (frame == currentFrame_) return;
    currentFrame_ = frame;
    if (timeline_ && !timeline_->frames.empty()) placeFrame(frame);
    runFrameScript(frame);
}

void MovieClip::runFrameScript(int frame) {
    FunctionPtr script;
    for (auto& s : scripts_)
        if (s.first == frame) script = s.second;
    if (!script) return;
    try {
        script->call();
    } catch (const std::exception& e) {
        logError("Error in frame script of frame " + std::to_string(frame) + " of " + name() + ": " + e.what());
    }
}

// ---------------------------------------------------------------- placing children

int MovieClip::insertionIndex(const TimelineFrame& frame, size_t placementIndex) const {
    auto indexOfKey = [&](int key) -> int {
        for (auto& s : slots_)
            if (s.key == key && s.object->parentRaw() == this) return getChildIndex(s.object);
        return -1;
    };
    // Just above the nearest placed child below it...
    for (size_t i = placementIndex; i-- > 0;)
        if (int idx = indexOfKey(frame.placements[i].key); idx >= 0) return idx + 1;
    // ...or just below the nearest placed child above it, else on top.
    for (size_t i = placementIndex + 1; i < frame.placements.size(); ++i)
        if (int idx = indexOfKey(frame.placements[i].key); idx >= 0) return idx;
    return numChildren();
}

void MovieClip::placeFrame(int frame) {
    auto self = weak_from_this().lock();  // listeners of "removed" / "added" may drop the last outside reference
    const TimelineFrame& f = timeline_->frames[frame - 1];
    auto onFrame = [&](int key) {
        return std::any_of(f.placements.begin(), f.placements.end(), [&](auto& p) { return p.key == key; });
    };
    // Children whose key is not on this frame leave.
    for (size_t i = 0; i < slots_.size();) {
        if (onFrame(slots_[i].key)) {
            ++i;
            continue;
        }
        DisplayObjectPtr obj = slots_[i].object;
        const int key = slots_[i].key;
        slots_.erase(slots_.begin() + i);
        if (obj->parentRaw() == this) {
            removeChild(obj);
            retire(key, std::move(obj));
        }
    }
    for (size_t i = 0; i < f.placements.size(); ++i) {
        const FramePlacement& p = f.placements[i];
        auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.key == p.key; });
        if (slot != slots_.end()) {
            // A child that stays keeps its identity; the timeline moves it only where the frame says something new.
            if (!slot->applied.samePlacement(p)) {
                DisplayObject& o = *slot->object;
                if (!p.name.empty()) o.setName(p.name);
                o.setMatrix(p.matrix);
                o.setAlpha(p.alpha);
                o.setVisible(p.visible);
                noteApplied(slot->applied, p);
            }
            continue;
        }
        if (!p.factory) continue;
        DisplayObjectPtr obj = reuseRetired(p.key);
        if (!obj) {
            try {
                obj = p.factory();
            } catch (const std::exception& e) {
                logError("Cannot build the child of key " + std::to_string(p.key) + " on frame " +
                         std::to_string(frame) + " of " + name() + ": " + e.what());
            }
        }
        if (!obj) continue;
        if (!p.name.empty()) obj->setName(p.name);
        obj->setMatrix(p.matrix);
        obj->setAlpha(p.alpha);
        obj->setVisible(p.visible);
        const int index = insertionIndex(f, i);
        slots_.push_back(Slot{p.key, obj, {}});
        noteApplied(slots_.back().applied, p);
        addChildAt(obj, std::min(index, numChildren()));
    }
}

// A clip that shows a different picture on each frame would otherwise build
// a new bitmap for every frame it plays, and the renderer would meet a new
// object every frame. A bitmap that left the clip, that nothing else holds and
// whose pixels are still its picture's, unwritten, shows what a new one would
// when its key comes back: it is kept and placed again instead. Anything else
// (clips with timelines of their own, sprites, text, a bitmap or pixels code
// still holds or wrote to, a bitmap code tinted, filtered or listened to) is
// built anew as the key returns.
void MovieClip::retire(int key, DisplayObjectPtr object) {
    if (!kindOf(*object).bitmap) return;
    for (auto& r : retired_)
        if (r.first == key) {
            r.second = std::move(object);
            return;
        }
    retired_.emplace_back(key, std::move(object));
}

// Whether code changed what a placement does not set again (colour but for
// alpha, blend, caching, filters, masks, listeners) while the object was shown:
// such an object would not show or answer as a new one.
static bool looksAsBuilt(const DisplayObject& obj) {
    ColorTransformData colour = obj.colorTransform();
    colour.alphaMultiplier = 1;
    return colour == ColorTransformData{} && obj.blendMode() == "normal" && !obj.cacheAsBitmap() &&
           obj.filterList().empty() && !obj.mask() && !obj.isMask() && !obj.hasAnyEventListener();
}

DisplayObjectPtr MovieClip::reuseRetired(int key) {
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        if (it->first != key) continue;
        DisplayObjectPtr obj = std::move(it->second);
        retired_.erase(it);
        if (obj.use_count() != 1 || obj->parentRaw() || !looksAsBuilt(*obj)) return nullptr;
        const BitmapDataPtr& pixels = static_cast<Bitmap&>(*obj).bitmapData();
        if (!pixels || pixels.use_count() != 1 || !pixels->source() || pixels->disposed()) return nullptr;
        return obj;
    }
    return nullptr;
}

void MovieClip::stageChanged(bool nowOnStage) {
    if (nowOnStage) hold();
}

// ---------------------------------------------------------------- by name

bool MovieClip::getBuiltin(std::string_view n, Value& out) const {
    if (n == "currentFrame") out = currentFrame_;
    else if (n == "totalFrames" || n == "framesLoaded") out = totalFrames();
    else if (n == "currentLabel") out = currentLabel();
    else if (n == "currentFrameLabel") out = currentFrameLabel();
    else if (n == "currentLabels") out = Value(currentLabels());
    else if (n == "isPlaying") out = playing_;
    else if (n == "enabled") out = enabled_;
    else return Sprite::getBuiltin(n, out);
    return true;
}

bool MovieClip::setBuiltin(std::string_view n, const Value& v) {
    if (n == "enabled") enabled_ = v.toBoolean();
    else if (nameIn(n, {"currentFrame", "totalFrames", "framesLoaded", "currentLabel", "currentFrameLabel",
                        "currentLabels", "isPlaying"}))
        throwReadOnly(n, className());
    else return Sprite::setBuiltin(n, v);
    return true;
}

bool MovieClip::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"currentFrame", "totalFrames", "framesLoaded", "currentLabel", "currentFrameLabel",
                      "currentLabels", "isPlaying", "enabled"}) ||
           Sprite::hasBuiltin(n);
}

}  // namespace rt

#pragma once
// The description of a movie clip's timeline, built once (by the library
// loader, or by hand in tests) and shared by every instance of the clip:
//
//   auto tl = std::make_shared<rt::Timeline>();
//   auto& f1 = tl->addFrame();
//   f1.place(1, makeBackground).at(rt::MatrixData{});              // key 1
//   f1.place(2, makeButton).named("btn_yes").at({1, 0, 0, 1, 100, 40});
//   auto& f2 = tl->addFrame();
//   f2.place(2, makeButton).named("btn_yes").at({1, 0, 0, 1, 120, 40}).withAlpha(0.5);
//   tl->addLabel("open", 2);
//   clip->setTimeline(tl);
//
// A frame lists the children on it, bottom first. A child is identified by
// its key: the child placed under one key on consecutive frames is the same
// object (its placement is updated), a key that leaves the frame list takes
// its child off the clip, and a key that appears builds its child with the
// placement's factory. A different symbol at the same depth needs a
// different key.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GeomData.h"

namespace rt {

class DisplayObject;

struct FramePlacement {
    int key = 0;
    std::function<std::shared_ptr<DisplayObject>()> factory;
    std::string name;  // instance name; empty keeps the automatic "instanceN"
    MatrixData matrix;
    double alpha = 1;
    bool visible = true;

    FramePlacement& named(std::string n) {
        name = std::move(n);
        return *this;
    }
    FramePlacement& at(const MatrixData& m) {
        matrix = m;
        return *this;
    }
    FramePlacement& withAlpha(double a) {
        alpha = a;
        return *this;
    }
    FramePlacement& shown(bool v) {
        visible = v;
        return *this;
    }
    // Same placement (factories are not compared: the key stands for the symbol).
    bool samePlacement(const FramePlacement& o) const {
        return name == o.name && matrix == o.matrix && alpha == o.alpha && visible == o.visible;
    }
};

struct TimelineFrame {
    std::vector<FramePlacement> placements;  // bottom first

    FramePlacement& place(int key, std::function<std::shared_ptr<DisplayObject>()> factory) {
        placements.push_back(FramePlacement{});
        placements.back().key = key;
        placements.back().factory = std::move(factory);
        return placements.back();
    }
};

struct TimelineLabel {
    std::string name;
    int frame = 1;  // 1-based
};

struct Timeline {
    std::vector<TimelineFrame> frames;
    std::vector<TimelineLabel> labels;  // in frame order

    int totalFrames() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
    TimelineFrame& addFrame() {
        frames.emplace_back();
        return frames.back();
    }
    void addLabel(std::string name, int frame) { labels.push_back({std::move(name), frame}); }
};

using TimelinePtr = std::shared_ptr<const Timeline>;

}  // namespace rt

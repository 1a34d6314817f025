/*
 * Finds the child clips that draw one clothing type and flips them between the item's frame and
 * frame 1. toggleTypeFrame relies on typeClips for the clip list.
 */
#include "game/player/ModelLayers.h"

namespace marbek {

std::vector<std::shared_ptr<rt::MovieClip>> typeClips(const rt::MovieClip& t_model, int t_type) {
    const std::string base = "m_" + std::to_string(t_type);
    // A single "m_<type>" clip wins; numbered layers are searched only when it is absent.
    if (auto whole = t_model.child<rt::MovieClip>(base)) return {whole};
    std::vector<std::shared_ptr<rt::MovieClip>> layers;
    for (int n = 1;; ++n) {
        auto layer = t_model.child<rt::MovieClip>(base + "_" + std::to_string(n));
        // Numbering stops at the first gap, so with "m_3_1" and "m_3_3" only "m_3_1" is found.
        if (!layer) break;
        layers.push_back(std::move(layer));
    }
    return layers;
}

void toggleTypeFrame(const rt::MovieClip& t_model, int t_type, int t_frame) {
    for (const auto& clip : typeClips(t_model, t_type)) {
        // Example: one layer on frame 4 and another on frame 1, toggled with frame 4, swap to
        // frames 1 and 4.
        if (clip->currentFrame() == t_frame)
            clip->gotoAndStop(1);
        else
            clip->gotoAndStop(t_frame);
    }
}

}  // namespace marbek

/*
 * Gathers pictures and placements into one rt::lib::Library. Private bitmap names are built from
 * the prefix and a per-hint counter, and a symbol is reused whenever the same surface comes back.
 * A Layer collects placements, numbering their depths from 1 in the order they are added, and
 * take() hands the list to clip() as one frame. bitmap() and exportBitmap() share bitmapOf_, so a
 * picture exported first is later placed under its exported name instead of getting a private
 * copy.
 */
#include "lib/Builder.h"

namespace artgen {

using namespace rt::lib;

std::string Builder::privateName(const std::string& hint) {
    // The first use of a hint gives prefix.hint and later uses append the count: prefix "ui0" with
    // hint "moreGames" gives "ui0.moreGames", then "ui0.moreGames.2".
    int n = ++counters_[hint];
    return prefix_ + "." + hint + (n > 1 ? "." + std::to_string(n) : "");
}

std::string Builder::bitmap(const Surface& picture, const std::string& hint) {
    // The lookup goes by surface address, so a copy of the same Surface hits, while the same
    // drawing painted twice into two surfaces gets two symbols.
    auto it = bitmapOf_.find(picture.get());
    if (it != bitmapOf_.end()) return it->second;
    std::string name = privateName(hint);
    lib_.addBitmap(name, encodePng(picture), false);
    bitmapOf_[picture.get()] = name;
    keep_.push_back(picture);
    return name;
}

void Builder::exportBitmap(const std::string& name, const Surface& picture) {
    lib_.addBitmap(name, encodePng(picture), true);
    // This overwrites any earlier entry, so later bitmap() calls for this surface return the
    // exported name.
    bitmapOf_[picture.get()] = name;
    keep_.push_back(picture);
}

std::string Builder::clip(const std::string& name, std::vector<std::vector<Placement>> frames, bool exported) {
    std::vector<Frame> fs;
    // Each inner vector becomes one frame, in order; the placements are moved out of the by-value
    // parameter.
    for (auto& children : frames) {
        Frame f;
        f.children = std::move(children);
        fs.push_back(std::move(f));
    }
    lib_.addClip(name, std::move(fs), exported);
    return name;
}

std::string Builder::button(const std::string& name, const Surface& up, const Surface& down, double x, double y,
                            bool exported) {
    std::string upName = bitmap(up, name + ".up");
    std::string downName = bitmap(down, name + ".down");
    // Every state is a single placement at depth 1, translated so the picture's top-left corner
    // sits at (x, y).
    auto state = [&](const std::string& sym) {
        return std::vector<Placement>{Placement::instance(1, "", sym, Matrix2D::translate(x, y))};
    };
    // Only the third state shows the down picture; the other three reuse up.
    lib_.addButton(name, state(upName), state(upName), state(downName), state(upName), exported);
    return name;
}

// ---------------------------------------------------------------- Layer

Builder::Layer& Builder::Layer::add(Placement p) {
    // The depth is the position plus one, so the first placement gets 1, and any depth already set
    // on p is replaced.
    p.depth = static_cast<uint16_t>(items_.size() + 1);
    items_.push_back(std::move(p));
    return *this;
}

Builder::Layer& Builder::Layer::image(const Surface& picture, double x, double y, const std::string& name,
                                      const std::string& hint) {
    // Going through bitmap() means an image placed twice shares one bitmap symbol.
    return add(Placement::instance(0, name, b_.bitmap(picture, hint), Matrix2D::translate(x, y)));
}

Builder::Layer& Builder::Layer::symbol(const std::string& symbolName, double x, double y, const std::string& name) {
    return add(Placement::instance(0, name, symbolName, Matrix2D::translate(x, y)));
}

Builder::Layer& Builder::Layer::text(const std::string& name, const TextBox& box) {
    TextSpec t;
    t.width = box.w;
    t.height = box.h;
    t.text = box.text;
    t.format.font = "WenQuanYi Micro Hei";
    t.format.size = box.size;
    t.format.color = box.colour;
    t.format.bold = box.bold;
    t.format.align = box.align;
    t.multiline = box.multiline;
    // Word wrap follows multiline, so a single-line field never wraps.
    t.wordWrap = box.multiline;
    return add(Placement::textField(0, name, t, Matrix2D::translate(box.x, box.y)));
}

Builder::Layer& Builder::Layer::shape(std::vector<ShapeCommand> commands, const std::string& name) {
    return add(Placement::shapeOf(0, name, std::move(commands)));
}

}  // namespace artgen

#pragma once
// Builds one art library: pictures become images with private bitmap
// symbols, and views are assembled from placements of those, of text fields,
// vector shapes and of other symbols.
#include <map>
#include <string>
#include <vector>

#include "paint/Canvas.h"
#include "rt/files/LibraryFormat.h"

namespace artgen {

using rt::lib::Placement;

struct TextBox {
    double x = 0, y = 0, w = 100, h = 30;
    std::string text;
    double size = 24;
    uint32_t colour = 0x5a3a4a;
    bool bold = false;
    std::string align = "center";
    bool multiline = false;
};

class Builder {
public:
    // `prefix` keeps private symbol names apart from those of other libraries.
    explicit Builder(std::string prefix) : prefix_(std::move(prefix)) {}

    rt::lib::Library& library() { return lib_; }

    // A private bitmap symbol for a picture (the same surface gives the same symbol).
    std::string bitmap(const Surface& picture, const std::string& hint);
    // An exported bitmap symbol.
    void exportBitmap(const std::string& name, const Surface& picture);

    // Placements; depths are handed out in call order by a Layer.
    class Layer {
    public:
        explicit Layer(Builder& b) : b_(b) {}
        Layer& image(const Surface& picture, double x, double y, const std::string& name = "",
                     const std::string& hint = "img");
        Layer& symbol(const std::string& symbolName, double x, double y, const std::string& name = "");
        Layer& text(const std::string& name, const TextBox& box);
        Layer& shape(std::vector<rt::lib::ShapeCommand> commands, const std::string& name = "");
        Layer& add(Placement p);
        // Changes the last placement.
        Placement& last() { return items_.back(); }
        std::vector<Placement> take() { return std::move(items_); }

    private:
        Builder& b_;
        std::vector<Placement> items_;
    };
    Layer layer() { return Layer(*this); }

    // A clip symbol from frames; returns its name.
    std::string clip(const std::string& name, std::vector<std::vector<Placement>> frames, bool exported);
    // A private clip name derived from the prefix.
    std::string privateName(const std::string& hint);

    // A button from its up and down pictures (over = up; hit = up), each
    // placed with its top-left corner at (x, y) of the button's space.
    std::string button(const std::string& name, const Surface& up, const Surface& down, double x, double y,
                       bool exported);

private:
    std::string prefix_;
    rt::lib::Library lib_;
    // Pictures are kept alive while the builder lives, so a surface address
    // is never reused for another picture while it keys this map.
    std::map<const cairo_surface_t*, std::string> bitmapOf_;
    std::vector<Surface> keep_;
    std::map<std::string, int> counters_;
};

}  // namespace artgen

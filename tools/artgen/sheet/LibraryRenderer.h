#pragma once
// Draws symbols of a library model with cairo, the way the runtime shows
// them: bitmaps, shapes, text fields, nested clips on a chosen frame, button
// up states, alpha, visibility and masks. Used for the contact sheets, so
// what is reviewed is what the libraries hold.
#include <map>
#include <string>

#include "paint/Canvas.h"
#include "rt/files/LibraryFormat.h"

namespace artgen {

class LibraryRenderer {
public:
    explicit LibraryRenderer(const rt::lib::Library& lib) : lib_(lib) {}

    // Draws a symbol at the context's current transform; clips show `frame`
    // (1-based) and their nested clips their first frame. Text fields with no
    // text show their instance name in a dashed box when `showEmptyText`.
    void draw(cairo_t* cr, const std::string& symbol, int frame = 1, bool showEmptyText = true);
    // Picks a nested clip's frame by its instance path ("buy" -> 2) while drawing.
    void setNestedFrame(const std::string& instanceName, int frame) { nestedFrames_[instanceName] = frame; }
    // Shows a text in the text fields of that instance name, hides or shows instances.
    void setText(const std::string& instanceName, const std::string& text) { texts_[instanceName] = text; }
    void setVisible(const std::string& instanceName, bool visible) { visibility_[instanceName] = visible; }
    void setX(const std::string& instanceName, double x) { xs_[instanceName] = x; }
    void clearOverrides() {
        nestedFrames_.clear();
        texts_.clear();
        visibility_.clear();
        xs_.clear();
    }

    // The ink box of a symbol's frame in its own space (approximate for text).
    bool bounds(const std::string& symbol, int frame, double& x0, double& y0, double& x1, double& y1);

    // A picture of a symbol's frame, with `margin` pixels around its box.
    Surface picture(const std::string& symbol, int frame = 1, int margin = 4);

private:
    void drawPlacements(cairo_t* cr, const std::vector<rt::lib::Placement>& children, bool showEmptyText);
    void drawPlacement(cairo_t* cr, const rt::lib::Placement& p, bool showEmptyText);
    void drawShape(cairo_t* cr, const std::vector<rt::lib::ShapeCommand>& cmds);
    void drawText(cairo_t* cr, const rt::lib::Placement& p, bool showEmptyText);
    Surface image(int index);

    const rt::lib::Library& lib_;
    bool measuring_ = false;  // groups cannot be pushed on an unbounded recording
    std::map<int, Surface> images_;
    std::map<std::string, int> nestedFrames_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, bool> visibility_;
    std::map<std::string, double> xs_;
};

}  // namespace artgen

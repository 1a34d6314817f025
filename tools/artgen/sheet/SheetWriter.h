#pragma once
// A contact sheet: pictures laid out on a grid with a caption under each,
// written as one PNG for review.
#include <string>
#include <vector>

#include "paint/Canvas.h"

namespace artgen {

class SheetWriter {
public:
    SheetWriter(std::string title, int cellW, int cellH, int columns);
    // Adds a picture, scaled down to fit its cell (never up).
    void add(const Surface& picture, const std::string& caption);
    void save(const std::string& path) const;
    size_t size() const { return cells_.size(); }

private:
    struct Cell {
        Surface picture;
        std::string caption;
    };
    std::string title_;
    int cellW_, cellH_, columns_;
    std::vector<Cell> cells_;
};

}  // namespace artgen

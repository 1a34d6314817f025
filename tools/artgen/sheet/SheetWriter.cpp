/*
 * Lays the queued pictures out on a grid under a title band and writes the result as one PNG. add
 * only stores each picture with its caption. save then sizes the sheet from the cell count and
 * paints, in order, the background, the title, and for each cell a checkerboard, the centred
 * picture and its caption.
 */
#include "sheet/SheetWriter.h"

#include <algorithm>

namespace artgen {

namespace {
// Pixel gaps between cells and at the edges, height reserved for each caption, and height of the
// title band.
constexpr int kPad = 10, kCaption = 22, kTitle = 46;
}

SheetWriter::SheetWriter(std::string title, int cellW, int cellH, int columns)
    : title_(std::move(title)), cellW_(cellW), cellH_(cellH), columns_(columns) {}

void SheetWriter::add(const Surface& picture, const std::string& caption) { cells_.push_back({picture, caption}); }

void SheetWriter::save(const std::string& path) const {
    // Limiting the column count to the cell count keeps a short sheet narrow; the floor of 1
    // avoids division by zero when the sheet is empty.
    int cols = std::max(1, std::min<int>(columns_, static_cast<int>(cells_.size())));
    // Ceiling division: 7 cells in 3 columns give 3 rows.
    int rows = (static_cast<int>(cells_.size()) + cols - 1) / cols;
    int w = kPad + cols * (cellW_ + kPad);
    int h = kTitle + rows * (cellH_ + kCaption + kPad) + kPad;
    Surface sheet = newSurface(w, h);
    Ctx cr(sheet);
    setColour(cr, 0x3a3346);
    cairo_paint(cr);
    TextLook t;
    t.size = 24;
    t.bold = true;
    t.colour = 0xffffff;
    t.align = Align::Left;
    drawText(cr, title_, kPad, 10, w - 2 * kPad, t);
    TextLook c;
    c.size = 13;
    c.colour = 0xe8e2f0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        double x = kPad + col * (cellW_ + kPad), y = kTitle + row * (cellH_ + kCaption + kPad);
        // a checkerboard shows transparency
        {
            Saved s(cr);
            cairo_rectangle(cr, x, y, cellW_, cellH_);
            cairo_clip(cr);
            for (int j = 0; j < cellH_; j += 12)
                for (int k = 0; k < cellW_; k += 12) {
                    cairo_rectangle(cr, x + k, y + j, 12, 12);
                    setColour(cr, ((j + k) / 12) % 2 ? 0xd8d4de : 0xf2f0f5);
                    cairo_fill(cr);
                }
        }
        const Surface& p = cells_[i].picture;
        // Null or empty pictures leave only the checkerboard in their cell.
        if (p && p.w > 0 && p.h > 0) {
            // A 400x100 picture in a 200x150 cell gets scale min(1, 0.5, 1.5) = 0.5 and is drawn
            // at 200x50, with 50 px above it.
            double scale = std::min({1.0, double(cellW_) / p.w, double(cellH_) / p.h});
            Saved s(cr);
            cairo_translate(cr, x + (cellW_ - p.w * scale) / 2, y + (cellH_ - p.h * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, p.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
        }
        drawText(cr, cells_[i].caption, x, y + cellH_ + 3, cellW_, c);
    }
    writePng(sheet, path);
}

}  // namespace artgen

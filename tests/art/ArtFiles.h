#pragma once
// Test helpers: the generated libraries read back from the asset folder, and
// the facts the screens rely on measured on the library models (boxes,
// children by name, nested paths).
#include <limits>
#include <string>
#include <vector>

#include "rt/files/LibraryFormat.h"
#include "support/LoadedArt.h"

namespace marbek::testing {

// The source tree (for the data files); the asset folder is assetDir().
std::string sourceDir();

// A library file of the asset folder, read and validated.
const rt::lib::Library& library(const std::string& file);
// The model library, out of its scrambled package.
const rt::lib::Library& modelLibrary();
// The library that holds an exported symbol of that catalogue library name.
const rt::lib::Library& libraryFor(std::string_view catalogueLibrary);

struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    bool empty() const { return x1 < x0; }
    double width() const { return empty() ? 0 : x1 - x0; }
    double height() const { return empty() ? 0 : y1 - y0; }
    void add(double x, double y);
    void add(const Box& b, const rt::lib::Matrix2D& m);
};

// The box of a symbol's frame in its own space: bitmaps by their size, shapes
// by their geometry, text fields by their box, children through their matrices.
Box symbolBox(const rt::lib::Library& lib, const std::string& symbol, int frame = 1);
Box placementBox(const rt::lib::Library& lib, const rt::lib::Placement& p);

// The placement of a named child on a frame (nullptr when absent), and a
// dotted path through nested clips ("btn_moregames.mc").
const rt::lib::Placement* child(const rt::lib::Library& lib, const std::string& symbol, const std::string& name,
                                int frame = 1);
const rt::lib::Placement* childAtPath(const rt::lib::Library& lib, const std::string& symbol, const std::string& path,
                                      std::string* owner = nullptr);

}  // namespace marbek::testing

#pragma once
// A 3D transformation as its 16 raw values, column-major (the 2D matrix's
// a, b, c, d, tx, ty sit at indices 0, 1, 4, 5, 12, 13). Only carried as data:
// nothing here draws in 3D.
#include <array>
#include <memory>

#include "rt/core/Value.h"

namespace rt {

class Matrix3D : public ScriptObject {
public:
    static std::shared_ptr<Matrix3D> make() { return std::make_shared<Matrix3D>(); }
    std::string className() const override { return "Matrix3D"; }

    std::array<double, 16> rawData{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace rt

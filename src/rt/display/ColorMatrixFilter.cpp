/*
 * Converts a colour matrix filter's 20 entries to and from a script array, copying in both
 * directions so the array a script holds never aliases the filter.
 */
#include "ColorMatrixFilter.h"

namespace rt {

std::shared_ptr<Array> ColorMatrixFilter::matrixArray() const {
    auto a = Array::make();
    for (double v : matrix) a->push(v);
    return a;
}

void ColorMatrixFilter::setMatrix(const Array& a) {
    // Example: a 5-entry array fills entries 0..4 and zeroes 5..19. A longer array has only its
    // first 20 read.
    for (size_t i = 0; i < matrix.size(); ++i) matrix[i] = i < a.length() ? a.getIndex(i).toNumber() : 0;
}

bool ColorMatrixFilter::getBuiltin(std::string_view name, Value& out) const {
    if (name != "matrix") return false;
    out = Value(matrixArray());
    return true;
}

bool ColorMatrixFilter::setBuiltin(std::string_view name, const Value& v) {
    if (name != "matrix") return false;
    // null or undefined resets the matrix to identity; any other non-array raises a TypeError.
    if (auto a = v.asArray()) setMatrix(*a);
    else if (v.isNullish()) matrix = kIdentity;
    else throw TypeError("Parameter matrix must be an Array.", 1034);
    return true;
}

}  // namespace rt

#pragma once
// One tweened entry of the end-array plug-in: its position in the array,
// its start value and its change.
#include <cstdint>

namespace tween {

class ArrayTweenInfo {
public:
    ArrayTweenInfo(uint32_t index, double start, double change) : index(index), start(start), change(change) {}

    uint32_t index;
    double start;
    double change;
};

}  // namespace tween

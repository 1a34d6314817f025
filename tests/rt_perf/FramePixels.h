#pragma once
// The renderer's frame as a plain picture, row by row without the stride's
// padding, for comparing frames pixel by pixel.
#include <cstdint>
#include <vector>

#include "rt/render/Renderer.h"

namespace marbek::testing {

inline std::vector<uint32_t> copyOf(const rt::Renderer& r) {
    const rt::PixelsRef f = r.frame();
    const size_t stride = f.strideBytes / 4;
    std::vector<uint32_t> out;
    out.reserve(size_t(f.width) * f.height);
    for (int y = 0; y < f.height; ++y) out.insert(out.end(), f.data + y * stride, f.data + y * stride + f.width);
    return out;
}

}  // namespace marbek::testing

#pragma once
// The storage of a picture's pixels (premultiplied ARGB32, row after row).
// A decoder or a copy writes every pixel of a new buffer, so its elements are
// left as they come from the allocator rather than zeroed first: zeroing a
// picture of a few MiB costs a pass over fresh pages before the real write.
// Who wants a colour in every pixel says so: PixelBuffer(n, colour),
// assign(n, colour). PixelBuffer(n) and resize(n) leave the new pixels
// undefined until written.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rt {

namespace detail {

// std::allocator, except that an element constructed without a value is
// default-initialised (left as it is for uint32_t) instead of zeroed.
template <class T>
struct UninitialisedPixels : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = UninitialisedPixels<U>;
    };
    UninitialisedPixels() noexcept = default;
    template <class U>
    UninitialisedPixels(const UninitialisedPixels<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        std::allocator_traits<std::allocator<T>>::construct(*static_cast<std::allocator<T>*>(this), p,
                                                              std::forward<Args>(args)...);
    }
};

template <class T, class U>
bool operator==(const UninitialisedPixels<T>&, const UninitialisedPixels<U>&) noexcept {
    return true;
}

}  // namespace detail

using PixelBuffer = std::vector<uint32_t, detail::UninitialisedPixels<uint32_t>>;

}  // namespace rt

#pragma once
// Vectors that something is about to write whole: a file read, an inflated
// stream, a decoded picture. A plain std::vector sets every new element to
// zero first, which for a buffer of megabytes is a pass over fresh pages that
// the write makes again at once. A FillLaterVector leaves new elements as they
// are (default, not value, initialisation); everything else about it is
// std::vector's.
//
// Growing one (resize, insert) leaves the new elements unset: whoever grows it
// writes them, or shrinks it again to what was written. Who wants a value in
// every element says so: FillLaterVector<T>(n, value), assign(n, value).
//
// A large buffer (a file, an inflated library, a big picture) is mapped with
// its pages made at once by the kernel, instead of one fault each on the
// first write: it is about to be written whole anyway. Freeing it gives the
// pages back to the system at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

namespace detail {
// Buffers from this size on are mapped whole, their pages made at once.
constexpr size_t kPopulatedBytes = size_t(1) << 20;
// Fresh pages for `bytes`, made now; std::bad_alloc when there are none.
void* mapPopulated(size_t bytes);
void unmapPopulated(void* p, size_t bytes) noexcept;
}  // namespace detail

template <class T>
class DefaultInitAllocator : public std::allocator<T> {
public:
    using value_type = T;
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() noexcept = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(size_t n) {
        if (n > 0 && n >= detail::kPopulatedBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T))
            return static_cast<T*>(detail::mapPopulated(n * sizeof(T)));
        return std::allocator<T>::allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n > 0 && n >= detail::kPopulatedBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T))
            detail::unmapPopulated(p, n * sizeof(T));
        else std::allocator<T>::deallocate(p, n);
    }

    // No arguments: left as the memory was (for trivial types, unset).
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this), p,
                                                            std::forward<Args>(args)...);
    }
};

template <class T, class U>
bool operator==(const DefaultInitAllocator<T>&, const DefaultInitAllocator<U>&) noexcept {
    return true;
}

// A vector of T whose growth leaves the new elements unset.
template <class T>
using FillLaterVector = std::vector<T, DefaultInitAllocator<T>>;
}  // namespace rt

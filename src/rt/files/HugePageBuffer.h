#pragma once
// A buffer of megabytes that is about to be written whole and then kept (the
// model library, unscrambled): its memory is asked of the kernel in 2 MiB
// pages where the kernel gives them, so that making it costs a fault for
// every 2 MiB instead of one for every 4 KiB. Only whole 2 MiB stretches
// inside the buffer are so asked: the buffer holds no more memory than its
// size (rounded to 4 KiB), the head and tail coming in ordinary pages.
// Where large pages are not to be had, the buffer is ordinary memory; either
// way its bytes start unset. Freeing it gives its memory back to the system.
#include <cstddef>
#include <cstdint>

namespace rt {

class HugePageBuffer {
public:
    static constexpr size_t kLargePage = size_t(2) << 20;

    HugePageBuffer() = default;
    // `size` bytes, unset; std::bad_alloc when the system has no memory.
    explicit HugePageBuffer(size_t size);
    ~HugePageBuffer();
    HugePageBuffer(HugePageBuffer&& other) noexcept;
    HugePageBuffer& operator=(HugePageBuffer&& other) noexcept;
    HugePageBuffer(const HugePageBuffer&) = delete;
    HugePageBuffer& operator=(const HugePageBuffer&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    void release() noexcept;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // the mapping's length from data_ (0: no mapping)
};

}  // namespace rt

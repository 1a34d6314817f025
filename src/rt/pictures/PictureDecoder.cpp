#include "rt/pictures/PictureDecoder.h"

#include <atomic>

#include "rt/system/BackgroundWork.h"
#include "rt/files/LibraryFormat.h"
#include "rt/system/Loop.h"

namespace rt::image {

namespace {

std::atomic<size_t> gPixelBytes{0};
// Pixels promised to decodes asked for and not yet answered. Only the loop's
// thread asks, holds and answers, so the budget is checked and taken in one
// step there.
std::atomic<size_t> gReservedBytes{0};

// A decode's promise of pixels, given back when it is dropped: when its
// answer is handed over, or with the answer's task when the loop is reset.
struct Reservation {
    explicit Reservation(size_t n) : bytes(n) { gReservedBytes += n; }
    ~Reservation() { gReservedBytes -= bytes; }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    const size_t bytes;
};
using ReservationPtr = std::unique_ptr<Reservation>;

// Hands a decode's answer to the loop. The promise is given back before
// `done` runs: the answer's holder counts the pixels from then on
// (holdPixels), and a decode asked for from within `done` sees the budget as
// it is.
background::Answer answer(DecodeDone done, ArgbImage pixels, std::string error, ReservationPtr reserved) {
    auto promise = std::make_shared<ReservationPtr>(std::move(reserved));
    auto px = std::make_shared<ArgbImage>(std::move(pixels));
    return [done = std::move(done), px, error = std::move(error), promise] {
        promise->reset();
        done(std::move(*px), error);
    };
}

}  // namespace

Fit fitsBudget(const uint8_t* head, size_t size, uint32_t maxSide, std::string* why) {
    uint32_t w = 0, h = 0;
    lib::ImageFormat format;
    if (!lib::imageSize(head, size, format, w, h)) return Fit::Unknown;
    // A picture over maxSide is refused by the decoder itself, at no cost.
    if (w > maxSide || h > maxSide) return Fit::Fits;
    const size_t need = size_t(w) * h * 4;
    const size_t held = gPixelBytes.load() + gReservedBytes.load();
    if (held + need <= kRemotePixelBudget) return Fit::Fits;
    if (why)
        *why = "over budget: remote pictures already hold or await " + std::to_string(held >> 20) +
               " MiB, this one needs " + std::to_string(need >> 20) + " MiB more";
    return Fit::Over;
}

void decodeOnWorker(ByteArrayPtr bytes, uint32_t maxSide, DecodeDone done, std::string name) {
    // The size first: a picture that would take the pictures alive and those
    // under way past the budget is refused at once, and its bytes are let go
    // of now rather than after the decodes queued before it.
    std::string why;
    const ByteBuffer& b = bytes->bytes();
    if (fitsBudget(b.data(), b.size(), maxSide, &why) == Fit::Over) {
        bytes = nullptr;
        Loop::instance().post(answer(std::move(done), ArgbImage{}, why, nullptr));
        return;
    }
    uint32_t w = 0, h = 0;
    lib::ImageFormat format;
    const size_t need = lib::imageSize(b.data(), b.size(), format, w, h) && w <= maxSide && h <= maxSide
                            ? size_t(w) * h * 4 : 0;
    auto promise = std::make_shared<ReservationPtr>(std::make_unique<Reservation>(need));
    background::run(name + " (decoding)", [bytes = std::move(bytes), maxSide, done = std::move(done), promise]() mutable {
        ArgbImage pixels;
        std::string error;
        const ByteBuffer& b = bytes->bytes();
        if (lib::isLibrary(b.data(), b.size())) {
            error = "library";
        } else {
            try {
                pixels = decode(b.data(), b.size(), maxSide);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        bytes = nullptr;
        return answer(std::move(done), std::move(pixels), std::move(error), std::move(*promise));
    });
}

std::vector<std::string> pendingDecodes() { return background::pending(); }

std::shared_ptr<PixelBuffer> holdPixels(PixelBuffer argb) {
    const size_t bytes = argb.size() * sizeof(uint32_t);
    gPixelBytes += bytes;
    return std::shared_ptr<PixelBuffer>(new PixelBuffer(std::move(argb)), [bytes](PixelBuffer* p) {
        gPixelBytes -= bytes;
        delete p;
    });
}

size_t remotePixelBytes() { return gPixelBytes.load(); }

bool waitForDecodes(int maxMs) { return background::waitIdle(maxMs); }

}  // namespace rt::image

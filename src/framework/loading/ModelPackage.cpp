#include "framework/loading/ModelPackage.h"

#include <cstring>

#include "rt/files/AtomicFile.h"
#include "zip/ZipArchive.h"

namespace marbek {

std::vector<uint8_t> scrambleModelBytes(std::span<const uint8_t> library) {
    std::vector<uint8_t> out(library.size());
    for (size_t i = 0; i < library.size(); ++i) out[i] = scrambleModelByte(library[i]);
    return out;
}

std::vector<uint8_t> unscrambleModelBytes(std::span<const uint8_t> scrambled) {
    std::vector<uint8_t> out(scrambled.size());
    unscrambleModelBytes(scrambled, out.data());
    return out;
}

void unscrambleModelBytes(std::span<const uint8_t> scrambled, uint8_t* out) {
    // Eight bytes a step: each byte gets 256 - C added, mod 256, with no
    // carry into its neighbour (the top bits are summed apart). The model
    // library is megabytes long; a byte a step cost milliseconds at start-up.
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t kTop = ~kLow7;
    constexpr uint64_t kAdd = 0x0101010101010101ULL * static_cast<uint8_t>(0u - MODEL_SCRAMBLE_CONSTANT);
    const uint8_t* in = scrambled.data();
    const size_t n = scrambled.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, in + i, 8);
        x = ((x & kLow7) + (kAdd & kLow7)) ^ ((x ^ kAdd) & kTop);
        std::memcpy(out + i, &x, 8);
    }
    for (; i < n; ++i) out[i] = unscrambleModelByte(in[i]);
}

rt::ByteArrayPtr packModelPackage(std::span<const uint8_t> library, bool deflate, const std::string& entryName) {
    auto archive = zip::ZipArchive::make();
    archive->addFile(entryName, rt::ByteArray::make(scrambleModelBytes(library)), deflate);
    auto out = rt::ByteArray::make();
    archive->serialize(out.get());
    out->setPosition(0);
    return out;
}

void writeModelPackage(const std::string& libraryPath, const std::string& packagePath, bool deflate) {
    const rt::ByteBuffer library = rt::readWholeFile(libraryPath);
    const auto package = packModelPackage(library, deflate);
    rt::replaceFileAtomically(packagePath, package->bytes());
}

}  // namespace marbek

#include "framework/loading/ModelPackage.h"

#include "rt/io/AtomicFile.h"
#include "zip/ZipArchive.h"

namespace marbek {

std::vector<uint8_t> scrambleModelBytes(std::span<const uint8_t> library) {
    std::vector<uint8_t> out(library.size());
    for (size_t i = 0; i < library.size(); ++i) out[i] = scrambleModelByte(library[i]);
    return out;
}

std::vector<uint8_t> unscrambleModelBytes(std::span<const uint8_t> scrambled) {
    std::vector<uint8_t> out(scrambled.size());
    for (size_t i = 0; i < scrambled.size(); ++i) out[i] = unscrambleModelByte(scrambled[i]);
    return out;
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
    const std::vector<uint8_t> library = rt::readWholeFile(libraryPath);
    const auto package = packModelPackage(library, deflate);
    rt::replaceFileAtomically(packagePath, package->bytes());
}

}  // namespace marbek

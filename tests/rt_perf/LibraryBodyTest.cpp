// A library reads the same whether its body is stored or deflated, and the
// writer deflates "where it pays" only when that saves enough.
#include <gtest/gtest.h>

#include "rt/library/SymbolLibrary.h"
#include "support/TestLibraries.h"

namespace {

using rt::lib::Body;

// Pictures (compressed already) and a sprite; `filler` adds a sprite of many
// like shapes, which deflates well.
rt::lib::Library sample(bool filler) {
    rt::lib::Library lib = marbek::testing::uiLibrary("body_");
    lib.addBitmap("body_Photo", rt::image::encodePng(rt::image::solid(32, 16, 0xFF336699)));
    // A photograph-like picture: noise, which no compressor shrinks.
    rt::ArgbImage noise = rt::image::solid(64, 64, 0xFF000000);
    uint32_t seed = 12345;
    for (auto& p : noise.pixels) p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
    lib.addBitmap("body_Noise", rt::image::encodePng(noise));
    if (filler) {
        std::vector<rt::lib::Placement> dots;
        for (uint16_t i = 1; i <= 400; ++i) dots.push_back(marbek::testing::dot(i, 0x445566));
        lib.addSprite("body_Dots", dots);
    }
    return lib;
}

std::vector<std::string> namesOf(const rt::lib::Library& lib) {
    std::vector<std::string> out;
    for (const auto& s : lib.symbols) out.push_back(s.name + "/" + std::to_string(int(s.kind)));
    return out;
}

TEST(LibraryBody, StoredAndDeflatedFilesLoadTheSameSymbols) {
    for (bool filler : {false, true}) {
        const auto lib = sample(filler);
        const auto stored = rt::lib::write(lib, Body::Stored);
        const auto deflated = rt::lib::write(lib, Body::Deflated);
        EXPECT_FALSE(rt::lib::bodyDeflated(stored.data(), stored.size()));
        EXPECT_TRUE(rt::lib::bodyDeflated(deflated.data(), deflated.size()));
        const auto a = rt::lib::read(stored.data(), stored.size());
        const auto b = rt::lib::read(deflated.data(), deflated.size());
        EXPECT_EQ(namesOf(a), namesOf(lib));
        EXPECT_EQ(namesOf(a), namesOf(b));
        ASSERT_EQ(a.images.size(), b.images.size());
        for (size_t i = 0; i < a.images.size(); ++i) EXPECT_EQ(a.images[i].bytes, b.images[i].bytes);
        // Built into symbols, both give the same pixels.
        auto la = rt::SymbolLibrary::create(a, "stored"), lb = rt::SymbolLibrary::create(b, "deflated");
        auto pa = la->construct("body_Photo").as<rt::BitmapData>(), pb = lb->construct("body_Photo").as<rt::BitmapData>();
        ASSERT_TRUE(pa && pb);
        EXPECT_EQ(pa->getPixel32(31, 15), 0xFF336699u);
        EXPECT_EQ(pb->getPixel32(31, 15), 0xFF336699u);
    }
}

TEST(LibraryBody, WhereItPaysDeflatesOnlyABodyThatShrinksEnough) {
    const auto pictures = rt::lib::write(sample(false), Body::WhereItPays);
    EXPECT_FALSE(rt::lib::bodyDeflated(pictures.data(), pictures.size()));
    const auto text = rt::lib::write(sample(true), Body::WhereItPays);
    EXPECT_TRUE(rt::lib::bodyDeflated(text.data(), text.size()));
}

TEST(LibraryBody, AStoredBodyIsStillChecked) {
    auto bytes = rt::lib::write(sample(false), Body::Stored);
    bytes[bytes.size() - 3] ^= 0x40;
    EXPECT_THROW(rt::lib::read(bytes.data(), bytes.size()), rt::lib::LibraryFormatError);
}

}  // namespace

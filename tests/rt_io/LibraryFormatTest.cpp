/*
 * Tests the rt::lib binary library format: round trips with and without deflating, the symbol
 * adders and placement makers, reading from a shared ByteBlock with pictures left in place, the
 * writer's validation errors, and the reader's header and structure errors. The tests rely on a
 * 20-byte header with the declared body size at offset 8, a CRC-32 of the body at 12 and the
 * stored size at 16; the magic is at 0, the version at 4 and the flags at 6. The errorOf helper
 * turns any exception into text so that each case can check its message. It also marks exceptions
 * that are not a LibraryFormatError, which the tests forbid.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"
#include "rt_io/LibraryFixture.h"

using namespace rt::lib;
using rt::SharedBytes;

namespace {

// Returns the message of a LibraryFormatError, the message prefixed with "OTHER: " for any other
// std::exception, and "" when nothing is thrown. Exceptions not derived from std::exception are
// not caught here.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const LibraryFormatError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("OTHER: ") + e.what();
    }
    return "";
}

// Rewrites the header of an uncompressed library after its body was edited,
// so that the reader's structural checks (not just the checksum) are tested.
void resealUncompressed(std::vector<uint8_t>& file) {
    // The body is everything after the 20-byte header. Because a stored body inflates to itself,
    // the same size goes into both the declared and the stored fields.
    const uint32_t size = static_cast<uint32_t>(file.size() - 20);
    // crc32(0, nullptr, 0) yields zlib's initial CRC value, which is then run over the body.
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), file.data() + 20, size));
    std::memcpy(file.data() + 8, &size, 4);
    std::memcpy(file.data() + 12, &crc, 4);
    std::memcpy(file.data() + 16, &size, 4);
}

// Writes the value in host byte order at the given offset; the offset plus 4 must lie inside the
// file.
void setU32(std::vector<uint8_t>& file, size_t at, uint32_t value) { std::memcpy(file.data() + at, &value, 4); }

}  // namespace

TEST(LibraryFormat, RoundTripsEveryFeatureCompressedOrNot) {
    const Library lib = marbek::testing::sampleLibrary();
    for (bool compress : {true, false}) {
        // The written bytes must be recognised by isLibrary and read back equal to the model,
        // including the frame labels.
        const auto bytes = write(lib, compress);
        ASSERT_TRUE(isLibrary(bytes.data(), bytes.size()));
        const Library back = read(bytes.data(), bytes.size());
        EXPECT_TRUE(back == lib) << "compress=" << compress;
        EXPECT_EQ(back.find("GameView")->frames[1].labels, std::vector<std::string>{"off"});
    }
}

TEST(LibraryFormat, EachAdderMakesASymbolOfItsKindAtTheEnd) {
    Library lib;
    const Placement child = Placement::instance(1, "a", "Pic");
    // The explicit false makes this bitmap unexported; the sound, the clip and the button use the
    // defaults, which the table expects to be exported.
    lib.addBitmap("Pic", rt::image::encodePng(rt::image::solid(5, 3, 0xFF000000)), false);
    lib.addSoundSymbol("Ding", SoundFormat::Wav, {1, 2, 3});
    lib.addClip("Clip", {Frame{{"one"}, {child}, true}, Frame{}});
    lib.addSprite("Holder", {child}, false);
    lib.addButton("Press", {child}, {}, {child, child}, {});
    struct Case {
        const char* name;
        SymbolKind kind;
        bool exported;
        int32_t image, sound;
        uint32_t width, height;
        size_t frames, firstFrameChildren, downChildren;
    } cases[] = {
        {"Pic", SymbolKind::Bitmap, false, 0, -1, 5, 3, 0, 0, 0},
        {"Ding", SymbolKind::Sound, true, -1, 0, 0, 0, 0, 0, 0},
        {"Clip", SymbolKind::MovieClip, true, -1, -1, 0, 0, 2, 1, 0},
        {"Holder", SymbolKind::Sprite, false, -1, -1, 0, 0, 1, 1, 0},
        {"Press", SymbolKind::Button, true, -1, -1, 0, 0, 0, 0, 2},
    };
    // The adders append in call order, so cases[i] describes symbols[i].
    ASSERT_EQ(lib.symbols.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Symbol& s = lib.symbols[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.name, c.name);
        // find returns a pointer to the element in symbols itself, not a copy.
        EXPECT_EQ(lib.find(c.name), &s);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.exported, c.exported);
        EXPECT_EQ(s.image, c.image);
        EXPECT_EQ(s.sound, c.sound);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.frames.size(), c.frames);
        if (!s.frames.empty()) EXPECT_EQ(s.frames[0].children.size(), c.firstFrameChildren);
        // states is indexed by ButtonState even on non-buttons, where it is empty; Press has two
        // children in its down state.
        EXPECT_EQ(s.states[static_cast<size_t>(ButtonState::Down)].size(), c.downChildren);
    }
    EXPECT_EQ(lib.sounds.at(0).bytes, (std::vector<uint8_t>{1, 2, 3}));
    // The third Frame field, set to true for Clip's first frame, is its stop flag.
    EXPECT_TRUE(lib.symbols[2].frames[0].stop);
    EXPECT_EQ(lib.find("Nothing"), nullptr);
}

TEST(LibraryFormat, EachPlacementMakerPlacesItsKindOfChild) {
    TextSpec text;
    text.text = "hello";
    const Matrix2D at = Matrix2D::translate(3, 4);
    struct Case {
        Placement made;
        uint16_t depth;
        const char* name;
        ChildKind kind;
        Matrix2D matrix;
        const char* symbol;
        size_t shapeCommands;
        const char* text;
    } cases[] = {
        {Placement::instance(2, "pic", "Pic", at), 2, "pic", ChildKind::Instance, at, "Pic", 0, ""},
        {Placement::shapeOf(5, "box", {ShapeCommand::beginFill(0xFF0000), ShapeCommand::moveTo(1, 1)}), 5, "box",
         ChildKind::Shape, Matrix2D{}, "", 2, ""},
        {Placement::textField(9, "label", text, at), 9, "label", ChildKind::Text, at, "", 0, "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.made.depth, c.depth);
        EXPECT_EQ(c.made.name, c.name);
        EXPECT_EQ(c.made.kind, c.kind);
        EXPECT_EQ(c.made.matrix, c.matrix);
        EXPECT_EQ(c.made.symbol, c.symbol);
        EXPECT_EQ(c.made.shape.size(), c.shapeCommands);
        EXPECT_EQ(c.made.text.text, c.text);
    }
}

TEST(LibraryFormat, AHeldFileIsReadWithItsPicturesLeftWhereTheyLie) {
    const Library lib = marbek::testing::sampleLibrary();
    ASSERT_FALSE(lib.images.empty());
    for (bool compress : {true, false}) {
        auto file = std::make_shared<const rt::ByteBlock>(write(lib, compress));
        // The stored case must give the same model whether read from the shared block or from a
        // raw pointer and size.
        const Library back = read(file);
        EXPECT_TRUE(back == lib) << "compress=" << compress;
        EXPECT_TRUE(back == read(file->data(), file->size())) << "compress=" << compress;
        for (const Image& img : back.images) {
            ASSERT_TRUE(img.bytes.buffer());
            // A stored body's pictures lie in the file itself; a deflated
            // one's in the one inflated body they all share.
            const auto& in = compress ? back.images[0].bytes.buffer() : file;
            EXPECT_EQ(img.bytes.buffer(), in) << "compress=" << compress;
            EXPECT_GE(img.bytes.data(), in->data());
            EXPECT_LE(img.bytes.end(), in->data() + in->size());
        }
    }
    // The pictures keep their bytes alive after the file's last other holder lets go.
    auto file = std::make_shared<const rt::ByteBlock>(write(lib, false));
    const Library back = read(file);
    // After this, only the pictures' views keep the block alive, and their bytes must still match.
    file.reset();
    for (size_t i = 0; i < lib.images.size(); ++i) EXPECT_TRUE(back.images[i].bytes == lib.images[i].bytes) << i;
    // An empty buffer must throw; any std::exception gives a non-empty result here.
    EXPECT_NE(errorOf([] { read(SharedBytes::Buffer()); }), "");
}

TEST(LibraryFormat, WriterSortsChildrenByDepth) {
    Library lib;
    // Depth 5 is listed before depth 1, and the read-back order shows the writer sorted them
    // ascending.
    lib.addSprite("S", {Placement::shapeOf(5, "b", {ShapeCommand::drawRect(0, 0, 1, 1)}),
                        Placement::shapeOf(1, "a", {ShapeCommand::drawRect(0, 0, 1, 1)})});
    const auto bytes = write(lib);
    const Library back = read(bytes.data(), bytes.size());
    ASSERT_EQ(back.symbols[0].frames[0].children.size(), 2u);
    EXPECT_EQ(back.symbols[0].frames[0].children[0].name, "a");
    EXPECT_EQ(back.symbols[0].frames[0].children[1].name, "b");
}

TEST(LibraryFormat, InvalidModelsAreRefusedWithTheFault) {
    struct Case { const char* name; std::function<void(Library&)> damage; const char* message; };
    // Each case damages a fresh sample library, and write must refuse it with a LibraryFormatError
    // that contains the message.
    const Case cases[] = {
        {"duplicate symbol", [](Library& l) { l.addSprite("GameView", {}); }, "\"GameView\" defined twice"},
        {"unknown symbol", [](Library& l) { l.find("GameView")->frames[0].children[0].symbol = "Nope"; }, "unknown symbol \"Nope\""},
        {"self reference", [](Library& l) { l.addSprite("Loop", {Placement::instance(1, "x", "Loop")}); }, "\"Loop\" contains itself"},
        {"indirect cycle", [](Library& l) {
             l.addSprite("A", {Placement::instance(1, "b", "B")});
             l.addSprite("B", {Placement::instance(1, "a", "A")});
         }, "contains itself"},
        {"expansion bomb", [](Library& l) {
             // L0 holds 100 shapes, and each of the next levels holds 100 instances of the one
             // below. L2 already expands to 100 × 100 × 100 = 1,000,000 objects, far above the
             // 200000 limit, without any cycle.
             std::vector<Placement> many;
             for (uint16_t i = 0; i < 100; ++i) many.push_back(Placement::shapeOf(i, "", {}));
             l.addSprite("L0", many);
             for (int level = 1; level <= 3; ++level) {
                 std::vector<Placement> refs;
                 for (uint16_t i = 0; i < 100; ++i) refs.push_back(Placement::instance(i, "", "L" + std::to_string(level - 1)));
                 l.addSprite("L" + std::to_string(level), refs);
             }
         }, "builds more than 200000 display objects"},
        {"two-frame sprite", [](Library& l) { l.find("Panel")->frames.push_back({}); }, "a sprite has exactly one frame"},
        {"clip without frames", [](Library& l) { l.addClip("Empty", {}); }, "\"Empty\": no frame"},
        {"wrong argument count", [](Library& l) { l.find("Panel")->frames[0].children[0].shape[0].args.pop_back(); }, "takes"},
        {"bad gradient", [](Library& l) { l.find("Panel")->frames[0].children[0].shape[1].args[1] = 7; }, "gradient fill"},
        {"bitmap fill of missing image", [](Library& l) {
             // Index 99 is past the two images the sample library holds.
             l.find("Panel")->frames[0].children[0].shape.push_back(ShapeCommand::beginBitmapFill(99));
         }, "bitmap fill of a missing image"},
        {"mask not a sibling", [](Library& l) { l.find("GameView")->frames[0].children[0].mask = "ghost"; }, "mask \"ghost\""},
        {"same depth twice", [](Library& l) { l.find("GameView")->frames[0].children[1].depth = l.find("GameView")->frames[0].children[0].depth; }, "two children at one depth"},
        {"same name twice", [](Library& l) { l.find("GameView")->frames[0].children[1].name = l.find("GameView")->frames[0].children[0].name; }, "used twice"},
        {"root is a bitmap", [](Library& l) { l.root = "Banner"; }, "is not a clip"},
        {"root missing", [](Library& l) { l.root = "Gone"; }, "\"Gone\" is not a symbol"},
        {"sound placed", [](Library& l) { l.find("GameView")->frames[0].children[0].symbol = "S_Btn_Down"; }, "a sound cannot be placed"},
        {"bitmap size zero", [](Library& l) { l.find("Banner")->width = 0; }, "bad size"},
        {"image not a picture", [](Library& l) {
             // The stored bytes are copied, one header byte is changed, and the result is put
             // back. Only the image's contents become invalid, not the symbol.
             std::vector<uint8_t> b = l.images[0].bytes.copy();
             b[1] = 'X';
             l.images[0].bytes = std::move(b);
         }, "is not the PNG or JPEG file"},
        {"sound not a wav", [](Library& l) {
             std::vector<uint8_t> b = l.sounds[0].bytes.copy();
             b[0] = 'X';
             l.sounds[0].bytes = std::move(b);
         }, "is not the WAV or OGG file"},
        {"filter parameters", [](Library& l) { l.find("GameView")->frames[0].children[0].filters.push_back({FilterKind::Blur, {1}}); }, "filter with wrong parameters"},
    };
    for (const auto& c : cases) {
        Library lib = marbek::testing::sampleLibrary();
        c.damage(lib);
        // The faults are found by the writer's checks, before the model is ever read back.
        const std::string err = errorOf([&] { write(lib); });
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(err.find("OTHER"), std::string::npos) << c.name << ": " << err;
    }
}

TEST(LibraryFormat, HeaderFaultsAreNamed) {
    // The cases expecting inflate errors show that this file has a deflated body.
    const auto good = write(marbek::testing::sampleLibrary());
    struct Case { const char* name; std::function<void(std::vector<uint8_t>&)> damage; const char* message; };
    const Case cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "Not a library file"},
        {"version", [](auto& b) { b[4] = 9; }, "version 9 is not supported"},
        {"flags", [](auto& b) { b[6] |= 4; }, "unknown header flags"},
        {"body size beyond limit", [](auto& b) { b[11] = 0x7F; }, "beyond the largest library the game can hold"},
        // The largest body the game holds passes the limit (and meets the next check); one byte more does not.
        {"body size at the limit", [](auto& b) { setU32(b, 8, kMaxBodySize); }, "cannot inflate from"},
        {"body size one past the limit", [](auto& b) { setU32(b, 8, kMaxBodySize + 1); }, "beyond the largest library"},
        {"declared size too small", [](auto& b) { b[8] = 1; b[9] = 0; b[10] = 0; }, "does not inflate"},
        {"stored size", [](auto& b) { b[16] ^= 1; }, "the header says"},
        // 48 MiB claimed for a body of a few kilobytes: refused before any inflating.
        {"declared size beyond deflate's reach", [](auto& b) { setU32(b, 8, 48u << 20); }, "cannot inflate from"},
        {"checksum", [](auto& b) { b[12] ^= 1; }, "checksum mismatch"},
        {"compressed body", [](auto& b) { b[30] ^= 0xFF; b[31] ^= 0xFF; }, "Damaged or invalid library"},
        {"header cut", [](auto& b) { b.resize(10); }, "header cut short"},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        // Each case damages a copy of the good file and checks the message, so every header fault
        // is named.
        const std::string err = errorOf([&] { read(bytes.data(), bytes.size()); });
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    }
}

TEST(LibraryFormat, TruncationAndDamageAnywhereGiveALibraryError) {
    const auto plain = write(marbek::testing::sampleLibrary(), false);
    // Cut at every byte (resealed, so the structure checks, not the checksum, catch it).
    for (size_t cut = 20; cut < plain.size(); ++cut) {
        std::vector<uint8_t> b(plain.begin(), plain.begin() + cut);
        resealUncompressed(b);
        const std::string err = errorOf([&] { read(b.data(), b.size()); });
        // ASSERT rather than EXPECT stops at the first bad cut instead of reporting thousands of
        // them.
        ASSERT_FALSE(err.empty()) << "cut at " << cut << " was accepted";
        ASSERT_EQ(err.find("OTHER"), std::string::npos) << "cut at " << cut << ": " << err;
    }
    // Every byte of the body set to values that break counts, indices and kinds.
    for (size_t at = 20; at < plain.size(); ++at) {
        for (uint8_t v : {uint8_t(0xFF), uint8_t(0x00), uint8_t(0x7F)}) {
            // Bytes that already hold the value are skipped, since writing them would change
            // nothing.
            if (plain[at] == v) continue;
            auto b = plain;
            b[at] = v;
            resealUncompressed(b);
            // A changed byte may still read successfully, but it must never raise anything other
            // than a LibraryFormatError.
            const std::string err = errorOf([&] { read(b.data(), b.size()); });
            ASSERT_EQ(err.find("OTHER"), std::string::npos) << "byte " << at << " = " << int(v) << ": " << err;
        }
    }
}

TEST(LibraryFormat, ImageHeadersGiveFormatAndSize) {
    const auto png = rt::image::encodePng(rt::image::solid(7, 3, 0xFF102030));
    const auto jpg = rt::image::encodeJpeg(rt::image::solid(9, 4, 0xFF102030), 80);
    struct Case { const char* name; std::vector<uint8_t> bytes; bool ok; ImageFormat format; uint32_t w, h; };
    // For the failing cases the format is not checked, so Png is only a placeholder.
    const Case cases[] = {
        {"png", png, true, ImageFormat::Png, 7, 3},
        {"jpeg", jpg, true, ImageFormat::Jpeg, 9, 4},
        {"png cut", std::vector<uint8_t>(png.begin(), png.begin() + 20), false, ImageFormat::Png, 0, 0},
        {"jpeg cut", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 6), false, ImageFormat::Png, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, ImageFormat::Png, 0, 0},
    };
    for (const auto& c : cases) {
        ImageFormat f{};
        uint32_t w = 0, h = 0;
        // imageSize reads only the header bytes and returns false when they are too short or of
        // another kind.
        EXPECT_EQ(imageSize(c.bytes.data(), c.bytes.size(), f, w, h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(f, c.format) << c.name;
            EXPECT_EQ(w, c.w) << c.name;
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
    Library lib;
    // addImage refuses bytes that are neither PNG nor JPEG with a LibraryFormatError.
    EXPECT_THROW(lib.addImage({'G', 'I', 'F', '8'}), LibraryFormatError);
}

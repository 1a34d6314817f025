// artgen: draws Marbek's art and writes it where the game looks for it.
//
//   artgen --out DIR             the five library files, the model package
//                                "2_Model.zip" and the images the program
//                                carries, into DIR (the build's asset folder)
//   artgen --contact-sheet DIR   PNG sheets of every symbol and screen mock-ups
//   artgen --write-data DIR      the wardrobe's data files (clothing.xml,
//                                initclothing.xml, task.xml, achievement.xml)
//
// Options combine; the libraries are drawn once.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "framework/loading/ModelPackage.h"
#include "libs/Libraries.h"
#include "paint/Titles.h"
#include "rt/files/AtomicFile.h"
#include "sheet/ContactSheets.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

void writeBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    rt::replaceFileAtomically(path.string(), bytes);
}

void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void writeLibraries(const ArtSet& art, const fs::path& dir) {
    using namespace marbek::art;
    fs::create_directories(dir);
    // The pictures and sounds inside are compressed already: a body is
    // deflated only where that saves enough to be worth an inflate at load.
    const auto body = rt::lib::Body::WhereItPays;
    rt::lib::writeFile(art.ui0, (dir / kLibUI0).string(), body);
    rt::lib::writeFile(art.ui1, (dir / kLibUI).string(), body);
    rt::lib::writeFile(art.icon, (dir / kLibIcon).string(), body);
    rt::lib::writeFile(art.sound, (dir / kLibSound).string(), body);
    rt::lib::writeFile(art.bg, (dir / kLibBg).string(), body);
    // The model library only travels scrambled inside its package. Its entry
    // is stored: the library is deflated already where that pays, and
    // scrambling keeps whatever redundancy is left, so deflating it again
    // would only cost a second inflate.
    std::vector<uint8_t> model = rt::lib::write(art.model, body);
    rt::ByteArrayPtr package = marbek::packModelPackage(model, false);
    writeBytes(dir / kModelPackage, package->bytes());
    // The images the program carries as classes of its own.
    writeJpeg(paintSplash(640, 960), (dir / kImageLogo960).string(), 90);
    writeJpeg(paintSplash(640, 1136), (dir / kImageLogo1136).string(), 90);
    writePng(paintCloseButton(100), (dir / kImageBtnClose).string());
    writePng(paintSplash(1024, 768), (dir / kImageDefaultLandscape).string());
}

void writeData(const fs::path& dir) {
    using namespace marbek::art;
    fs::create_directories(dir);
    writeText(dir / "clothing.xml", clothingXml());
    writeText(dir / "initclothing.xml", initClothingXml());
    writeText(dir / "task.xml", taskXml());
    writeText(dir / "achievement.xml", achievementXml());
}

int usage() {
    std::fprintf(stderr, "usage: artgen [--out DIR] [--contact-sheet DIR] [--write-data DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, sheets, data;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        if (a == "--out") out = argv[++i];
        else if (a == "--contact-sheet") sheets = argv[++i];
        else if (a == "--write-data") data = argv[++i];
        else return usage();
    }
    if (out.empty() && sheets.empty() && data.empty()) return usage();
    try {
        auto t0 = std::chrono::steady_clock::now();
        if (!data.empty()) writeData(data);
        if (!out.empty() || !sheets.empty()) {
            ArtSet art = buildAll();
            if (!out.empty()) writeLibraries(art, out);
            if (!sheets.empty()) writeContactSheets(art, sheets);
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::fprintf(stderr, "artgen: done in %.1f s\n", s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

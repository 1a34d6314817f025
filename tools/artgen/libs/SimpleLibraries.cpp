// The libraries made of one kind of thing each: icons, the model's layers,
// sounds and the background scenes.
#include <map>

#include "art/Catalogue.h"
#include "art/Wardrobe.h"
#include "audio/Synth.h"
#include "lib/Builder.h"
#include "lib/Parallel.h"
#include "libs/Libraries.h"
#include "paint/Body.h"
#include "paint/Scenes.h"
#include "paint/Wearing.h"

namespace artgen {

using namespace marbek::art;
using rt::lib::Frame;
using rt::lib::Matrix2D;

rt::lib::Library buildIconLibrary() {
    std::vector<const SymbolSpec*> icons = symbolsIn(kLibIcon);
    std::map<std::string, const ClothingItem*> itemOf;
    // If two items share an icon name, the later item wins.
    for (const ClothingItem& it : clothingItems()) itemOf[it.icon] = &it;
    // There is one slot per icon, written only by that icon's job, so the parallel jobs need no
    // lock and the output keeps catalogue order.
    std::vector<std::vector<uint8_t>> png(icons.size());
    parallelFor(icons.size(), [&](size_t i) {
        auto it = itemOf.find(icons[i]->name);
        if (it != itemOf.end()) {
            png[i] = encodePng(renderIcon(*it->second));
        } else {  // an icon no item uses yet still exists, as a blank card
            Surface s = newSurface(kIconSize, kIconSize);
            Ctx cr(s);
            roundRect(cr, 3, 3, kIconSize - 6, kIconSize - 6, 20);
            setColour(cr, 0xf4f0f8);
            cairo_fill(cr);
            png[i] = encodePng(s);
        }
    });
    rt::lib::Library lib;
    // The bitmaps are added serially after all rendering, each exported under its catalogue name.
    for (size_t i = 0; i < icons.size(); ++i) lib.addBitmap(icons[i]->name, std::move(png[i]), true);
    return lib;
}

rt::lib::Library buildModelLibrary() {
    rt::lib::Library lib;
    // Every item layer drawn in parallel first; then the clips are assembled in order.
    struct Job {
        const ClothingItem* item;
        int layer;
        std::vector<uint8_t> png;
        int x = 0, y = 0;
    };
    std::vector<Job> jobs;
    for (const ClothingItem& it : clothingItems())
        for (int layer = 1; layer <= clothingTypeLayers(it.type); ++layer) jobs.push_back({&it, layer, {}});
    parallelFor(jobs.size(), [&](size_t i) {
        Placed p = renderItemLayer(*jobs[i].item, jobs[i].layer);
        // A layer with no image leaves png empty and x and y at 0, and the assembly below skips
        // it.
        if (p.image) {
            jobs[i].png = encodePng(p.image);
            jobs[i].x = p.x;
            jobs[i].y = p.y;
        }
    });

    std::vector<rt::lib::Placement> modelChildren;
    uint16_t depth = 0;
    for (const std::string& layerName : modelDrawingOrder()) {
        std::string clipName = "model." + layerName;
        std::vector<Frame> frames;
        if (layerName == kModelBodyChild) {
            Surface full = newSurface(body::kModelW, body::kModelH);
            {
                Ctx cr(full);
                paintBody(cr);
            }
            int x, y, w, h;
            // The body is painted at full model size and then cropped to its opaque area;
            // translating the placement by the crop's offset puts it back where it was painted.
            opaqueBounds(full, x, y, w, h);
            lib.addBitmap("model.body.picture", encodePng(crop(full, x, y, w, h)), false);
            Frame f;
            f.children.push_back(rt::lib::Placement::instance(1, "", "model.body.picture", Matrix2D::translate(x, y)));
            frames.push_back(std::move(f));
        } else {
            // std::stoi reads the leading digits from position 2, and the part comes after the
            // next underscore: a name such as "xx4_2" gives type 4 and part 2, and "xx4" gives
            // part 1. A name with no digits there makes stoi throw.
            int type = std::stoi(layerName.substr(2));
            size_t us = layerName.find('_', 2);
            int part = us == std::string::npos ? 1 : std::stoi(layerName.substr(us + 1));
            // Item frame numbers are one-based, so an item with frame f goes into frames[f - 1].
            frames.resize(1 + clothingItemCount(type));  // frame 1: nothing worn
            for (Job& j : jobs) {
                if (j.item->type != type || j.layer != part) continue;
                std::string pic = clipName + ".f" + std::to_string(j.item->frame);
                if (j.png.empty()) continue;  // a layer the item does not draw on
                // Moving the bytes out empties j.png, so a job already registered is skipped if a
                // later layer name matches it again.
                lib.addBitmap(pic, std::move(j.png), false);
                frames[j.item->frame - 1].children.push_back(
                    rt::lib::Placement::instance(1, "", pic, Matrix2D::translate(j.x, j.y)));
            }
        }
        lib.addClip(clipName, std::move(frames), false);
        // Depths rise from 1 in modelDrawingOrder, and each child instance is named after its
        // layer.
        modelChildren.push_back(rt::lib::Placement::instance(++depth, layerName, clipName));
    }
    Frame modelFrame;
    modelFrame.children = std::move(modelChildren);
    // The model clip is exported; a private root clip places it once under the name "model" and
    // becomes the library's root.
    lib.addClip(std::string(kModelSymbol), {modelFrame}, true);
    Frame rootFrame;
    rootFrame.children.push_back(rt::lib::Placement::instance(1, "model", std::string(kModelSymbol)));
    lib.addClip("model.root", {rootFrame}, false);
    lib.root = "model.root";
    return lib;
}

rt::lib::Library buildSoundLibrary() {
    rt::lib::Library lib;
    // Each sound is synthesised and wrapped as WAV bytes at the default sample rate.
    lib.addSoundSymbol("MainMusic", rt::lib::SoundFormat::Wav, audio::wavBytes(audio::mainMusic()));
    lib.addSoundSymbol("S_Btn_Down", rt::lib::SoundFormat::Wav, audio::wavBytes(audio::buttonClick()));
    lib.addSoundSymbol("S_Btn_Camera", rt::lib::SoundFormat::Wav, audio::wavBytes(audio::cameraShutter()));
    return lib;
}

rt::lib::Library buildBgLibrary() {
    rt::lib::Library lib;
    std::vector<std::vector<uint8_t>> png(kSceneCount);
    // Scenes are numbered from 1 and painted at 640 x 960 in parallel, with slot i holding scene i
    // + 1.
    parallelFor(kSceneCount, [&](size_t i) { png[i] = encodePng(paintScene(static_cast<int>(i) + 1, 640, 960)); });
    std::vector<Frame> frames;
    for (int i = 0; i < kSceneCount; ++i) {
        std::string pic = std::string("bg.scene") + std::to_string(i + 1);
        lib.addBitmap(pic, std::move(png[i]), false);
        Frame f;
        // Each frame is labelled with its scene's name, so frame i + 1 shows scene i + 1.
        f.labels.push_back(sceneName(i + 1));
        f.children.push_back(rt::lib::Placement::instance(1, "", pic));
        frames.push_back(std::move(f));
    }
    lib.addClip("BgView", std::move(frames), true);
    return lib;
}

}  // namespace artgen

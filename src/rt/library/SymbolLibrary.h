#pragma once
// A loaded art library: turns the symbols of a library model into classes
// that build display objects, and builds the library's root clip.
//
//  bitmap     class(width = its size, height = its size) builds bitmap data,
//             transparent, filled with 0xFFFFFFFF, holding the picture at its
//             top left corner; at the picture's own size it shares the
//             library's decoded pixels until it is written to;
//  movie clip a MovieClip with the symbol's timeline (shared by all
//             instances): children, labels, frames that stop the clip, masks;
//  sprite     a sprite holding the symbol's children;
//  button     a button whose four states hold the state lists (one child as
//             it is, several in a sprite);
//  sound      what the sound factory makes of the sound's data (a SoundAsset
//             until the media part installs its factory).
//
// Placed children get their instance name, matrix, alpha and visibility
// (following the frame for clip children), and when they are built their
// colour transform, filters and smoothing. Drawing commands are replayed into
// a Shape's graphics, gradient fills included.
//
// Pictures are decoded when first needed, through the program's PictureCache:
// a bitmap of a picture at its own size reads the picture's one decoded copy,
// and a bitmap placed on a display list asks for its decode ahead, on the
// cache's workers. The pictures read their encoded bytes where the model
// holds them (in the library's file, for a library read from one). Faults are reported on the runtime's
// thread, when the picture is first read.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"
#include "rt/pictures/PictureCache.h"
#include "rt/library/SoundAsset.h"
#include "rt/system/ClassRegistry.h"

namespace rt {

using SoundFactory = std::function<Value(const SoundAssetPtr& asset)>;
// Installs the maker of sound symbols' instances (empty: SoundAssets).
void setSoundFactory(SoundFactory factory);

// Installs the check a library runs on each sound symbol when it is read
// (the media layer knows the sound formats): it answers false with the reason
// for a sound that cannot be played. Empty: sounds are not checked.
using SoundCheck = std::function<bool(std::span<const uint8_t> bytes, std::string& why)>;
void setSoundCheck(SoundCheck check);

class SymbolLibrary : public std::enable_shared_from_this<SymbolLibrary> {
public:
    // origin names the library in messages (a path or "bytes").
    static std::shared_ptr<SymbolLibrary> create(lib::Library library, std::string origin);

    // The model read. Its pictures' and sounds' bytes lie where the file
    // holds them, and every instance of a sound symbol plays those bytes.
    const lib::Library& model() const { return lib_; }
    const std::string& origin() const { return origin_; }

    // The classes of the exported symbols, in catalogue order.
    std::vector<ClassPtr> exportedClasses();
    // A new instance of a symbol (exported or not).
    Value construct(const std::string& symbol, const Args& args = {});
    // The root clip, newly built; null when the library has none.
    std::shared_ptr<MovieClip> buildRoot();

    struct Token {};
    SymbolLibrary(Token, lib::Library library, std::string origin);
    ~SymbolLibrary();
    SymbolLibrary(const SymbolLibrary&) = delete;
    SymbolLibrary& operator=(const SymbolLibrary&) = delete;

    // The picture of an image of the model (its index in model().images).
    const PicturePtr& picture(uint32_t imageIndex) const { return pictures_[imageIndex]; }

private:
    int indexOf(const std::string& symbol) const;
    Value constructIndex(int index, const Args& args);
    std::shared_ptr<BitmapData> bitmapOf(int symbolIndex, int width, int height);
    std::shared_ptr<BitmapData> imageBitmap(uint32_t imageIndex);
    std::shared_ptr<MovieClip> buildClip(int index);
    std::shared_ptr<DisplayObject> buildPlacement(const lib::Placement& p, bool applyFramed);
    void fillContainer(DisplayObjectContainer& target, const std::vector<lib::Placement>& list);
    std::shared_ptr<DisplayObject> buildState(const std::vector<lib::Placement>& list);
    void drawShape(Graphics& g, const std::vector<lib::ShapeCommand>& commands);
    TimelinePtr timelineOf(int index);

    lib::Library lib_;
    std::string origin_;
    std::map<std::string, int> byName_;
    // The classes and timelines hold the library (their closures build from
    // it); the library holds them only weakly, so a library nobody uses any
    // more is freed with everything it made.
    std::map<int, std::weak_ptr<Timeline>> timelines_;
    std::vector<PicturePtr> pictures_;
    std::map<uint32_t, std::shared_ptr<BitmapData>> fills_;
    std::map<int, std::weak_ptr<Class>> classes_;
};

using SymbolLibraryPtr = std::shared_ptr<SymbolLibrary>;

}  // namespace rt

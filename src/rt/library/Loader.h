#pragma once
// Loads an art library or a picture and shows it as its one child.
//
//  load(request, context)   a library from a local path, or a PNG or JPEG
//                           picture from anywhere (see Fetch.h for URLs). The
//                           bytes of a remote URL are never taken as a
//                           library: they give "securityError". A remote
//                           answer is at most 4 MiB, a remote picture at most
//                           kMaxRemotePictureSide pixels a side, decoded on a
//                           worker thread (the frames go on meanwhile).
//  loadBytes(bytes, ctx)    a library or a picture from memory (copied at
//                           the call; loadOwnedBytes takes them over).
//
// A library's header is checked as soon as its bytes are in (a declared body
// beyond what the game can hold is refused there). A deflated body larger
// than kLibraryInflateOnLoopBytes is inflated, summed and read on the
// background worker, so that no frame waits for it; a smaller one, and a
// stored one (summed where it lies, at about the cost of reading the file
// that brought it), is read at once.
//
// A library's exported symbols are defined in the context's domain (the
// current domain by default; the first definition of a name wins) and its
// root clip becomes the content (an empty clip when it has none). A picture's
// content is a Bitmap. Events go to contentLoaderInfo(), always later than the
// call: "open", "progress", then "init" and "complete", or "ioError" (missing
// file, damaged library, unknown format) or "securityError"; failures are
// logged on standard error. unload() removes the content.
#include <memory>
#include <string>

#include "rt/display/DisplayObjectContainer.h"
#include "rt/files/ByteArray.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/library/LoaderContext.h"
#include "rt/library/LoaderInfo.h"
#include "rt/net/RunningFetch.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/net/URLRequest.h"

namespace rt {

class Loader : public DisplayObjectContainer {
public:
    static constexpr uint32_t kMaxRemotePictureSide = 2048;
    // Inflating, summing and reading this much takes a few milliseconds; a
    // larger deflated body would hold a frame, and is read on the worker.
    static constexpr uint32_t kLibraryInflateOnLoopBytes = 4u << 20;

    Loader();
    static std::shared_ptr<Loader> make();

    std::string className() const override { return "Loader"; }

    void load(const URLRequest& request, const LoaderContextPtr& context = nullptr);
    void loadBytes(const ByteArrayPtr& bytes, const LoaderContextPtr& context = nullptr);
    // loadBytes for bytes the caller hands over (a library it has just made):
    // the same events, without a copy of the bytes.
    void loadOwnedBytes(std::vector<uint8_t> bytes, const LoaderContextPtr& context = nullptr);
    void loadOwnedBytes(ByteBuffer bytes, const LoaderContextPtr& context = nullptr);
    void close();
    void unload();

    std::shared_ptr<DisplayObject> content() const { return content_; }
    const LoaderInfoPtr& contentLoaderInfo() const { return info_; }
    // The library behind the content (null for a picture).
    const SymbolLibraryPtr& library() const { return library_; }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    class Listener;
    void begin(const std::string& url, const LoaderContextPtr& context);
    void finish(ByteBuffer bytes, bool fromRemote);
    void finishLocal(SharedBytes::Buffer held);
    // loadOwnedBytes's common part: the held bytes are loaded on a later turn of the loop.
    void loadHeld(SharedBytes::Buffer held, const LoaderContextPtr& context);
    void fail(const std::string& type, const std::string& text);
    void readLibrary(SharedBytes::Buffer held, const std::string& where);
    void showLibrary(lib::Library model, const std::string& where);
    void refuseLibrary(const std::string& where, const std::string& why);
    void decodeRemote(const ByteArrayPtr& held, const std::string& where);
    bool showPicture(ArgbImage px, bool png, bool remote, const std::string& where);
    void complete();

    LoaderInfoPtr info_;
    std::shared_ptr<DisplayObject> content_;
    SymbolLibraryPtr library_;
    ApplicationDomainPtr domain_;
    RunningFetch fetch_;  // abandoned by a newer load, close() and the loader's end
    uint64_t generation_ = 0;  // a newer load or unload makes older answers stale
};

using LoaderPtr = std::shared_ptr<Loader>;

}  // namespace rt

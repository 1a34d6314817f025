#include "rt/library/Loader.h"

#include <cctype>

#include "rt/core/Milestones.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/system/BackgroundWork.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"
#include "rt/pictures/PictureDecoder.h"
#include "rt/net/Fetch.h"
#include "rt/net/FetchEvents.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/Loop.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"

namespace rt {

namespace {
// The id in an "Error #NNNN: ..." text.
int errorIdOf(const std::string& text, int fallback) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos) return fallback;
    int id = 0;
    size_t i = hash + 1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) id = id * 10 + (text[i++] - '0');
    return id ? id : fallback;
}
}  // namespace

// ------------------------------------------------------------------ LoaderInfo

std::shared_ptr<DisplayObject> LoaderInfo::content() const {
    auto l = loader_.lock();
    return l ? l->content() : nullptr;
}

ByteArrayPtr LoaderInfo::bytes() const {
    if (!bytes_ && file_) bytes_ = ByteArray::make(std::span<const uint8_t>(file_->data(), file_->size()));
    return bytes_;
}

void LoaderInfo::setFile(SharedBytes::Buffer file) {
    file_ = std::move(file);
    bytes_ = nullptr;
}

void LoaderInfo::setBytes(ByteArrayPtr bytes) {
    file_ = nullptr;
    bytes_ = std::move(bytes);
}

bool LoaderInfo::getBuiltin(std::string_view name, Value& out) const {
    if (name == "url") out = url.empty() ? Value(nullptr) : Value(url);
    else if (name == "contentType") out = contentType.empty() ? Value(nullptr) : Value(contentType);
    else if (name == "bytesLoaded") out = Value(bytesLoaded);
    else if (name == "bytesTotal") out = Value(bytesTotal);
    else if (name == "bytes") out = file_ || bytes_ ? Value(bytes()) : Value(nullptr);
    else if (name == "applicationDomain") out = applicationDomain ? Value(applicationDomain) : Value(nullptr);
    else if (name == "content") out = Value(content());
    else if (name == "loader") out = Value(loader());
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool LoaderInfo::hasBuiltin(std::string_view name) const {
    return name == "url" || name == "contentType" || name == "bytesLoaded" || name == "bytesTotal" || name == "bytes" ||
           name == "applicationDomain" || name == "content" || name == "loader" || EventDispatcher::hasBuiltin(name);
}

// ------------------------------------------------------------------ Loader

// The loader hears its fetch through a listener of its own, not FetchEvents:
// its events go to the loader info rather than to itself; a newer load,
// loadBytes or unload makes older answers stale by generation (the same
// guard as the worker's decoding and the posted loads of bytes); a local
// file's bytes are taken whole; and a remote picture is measured against the
// pixel budget as soon as its header is in.
class Loader::Listener : public net::FetchListener {
public:
    Listener(std::shared_ptr<Loader> owner, uint64_t generation, bool remote)
        : owner_(std::move(owner)), generation_(generation), remote_(remote) {}

    void onOpen() override {
        if (stale()) return;
        owner_->info_->dispatchEvent(Event::OPEN);
    }
    // A local file mapped: a library's pictures are views of it.
    bool takesFile() const override { return !remote_ && !stale(); }
    void takeFile(SharedBytes::Buffer file) override { file_ = std::move(file); }
    // A remote answer is built whole by the fetch (in one buffer of its
    // stated length) and handed over as it is: no copy of it is grown here.
    bool takesBody() const override { return remote_ && !stale(); }
    void takeBody(SharedBytes::Buffer body) override { file_ = std::move(body); }
    // A remote picture that the pixel budget cannot take is refused as soon
    // as its header has come, rather than downloaded whole for nothing: the
    // fetch asks while it reads, and stops the transfer on a refusal; the
    // loader hears of it with the chunk that brought the header.
    bool refusesBody(const uint8_t* head, size_t size) override {
        if (sized_ || !head || stale()) return false;
        const image::Fit fit = image::fitsBudget(head, size, kMaxRemotePictureSide, &why_);
        sized_ = fit != image::Fit::Unknown || size >= kHeaderBytes;
        if (fit == image::Fit::Over) refusedAt_ = size;
        return fit == image::Fit::Over;
    }
    // A local file's chunks carry no bytes (the file is taken whole); a
    // remote one's carry the body so far (size all of it).
    void onData(const uint8_t* data, size_t size, double loaded, double total) override {
        if (stale()) return;
        owner_->info_->bytesLoaded = loaded;
        owner_->info_->bytesTotal = total;
        if (remote_ && refusedAt_ && size >= refusedAt_) {
            refuse();
            return;
        }
        owner_->info_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, loaded, total));
    }
    void onComplete() override {
        auto self = std::move(owner_);
        if (!self || self->generation_ != generation_) return;
        self->fetch_.ended();
        // A fetch that completes has handed its bytes over; an empty answer may bring none.
        if (!file_) file_ = std::make_shared<const ByteBlock>(ByteBuffer());
        if (remote_) self->finishRemote(std::move(file_));
        else self->finishLocal(std::move(file_));
    }
    void onIOError(const std::string& text) override {
        auto self = std::move(owner_);
        if (!self || self->generation_ != generation_) return;
        self->fetch_.ended();
        self->fail(IOErrorEvent::IO_ERROR, text);
    }
    void onSecurityError(const std::string& text) override {
        auto self = std::move(owner_);
        if (!self || self->generation_ != generation_) return;
        self->fetch_.ended();
        self->fail(SecurityErrorEvent::SECURITY_ERROR, text);
    }

private:
    bool stale() const { return !owner_ || owner_->generation_ != generation_; }
    void refuse() {
        auto self = std::move(owner_);
        self->close();
        const std::string text = "Error #2124: Loaded file is an unknown type. " + self->info_->url + ": " + why_;
        logError(text);
        self->fail(IOErrorEvent::IO_ERROR, text);
    }
    // How far into an answer a picture's size is looked for.
    static constexpr size_t kHeaderBytes = 64 * 1024;
    std::shared_ptr<Loader> owner_;
    uint64_t generation_;
    bool remote_;
    bool sized_ = false;
    size_t refusedAt_ = 0;  // the length of the body that the budget refused (0: none)
    std::string why_;
    SharedBytes::Buffer file_;  // the local file, or the remote answer's body
};

Loader::Loader() : info_(std::make_shared<LoaderInfo>()) {}

std::shared_ptr<Loader> Loader::make() {
    auto l = std::make_shared<Loader>();
    l->info_->loader_ = l;
    return l;
}

void Loader::begin(const std::string& url, const LoaderContextPtr& context) {
    close();
    if (content_) unload();
    ++generation_;
    info_->loader_ = std::static_pointer_cast<Loader>(shared_from_this());
    info_->url = url;
    info_->contentType.clear();
    info_->bytesLoaded = info_->bytesTotal = 0;
    info_->setFile(nullptr);
    domain_ = context && context->applicationDomain ? context->applicationDomain : ApplicationDomain::currentDomain();
    info_->applicationDomain = domain_;
}

void Loader::load(const URLRequest& request, const LoaderContextPtr& context) {
    begin(request.url, context);
    const bool remote = net::classifyUrl(request.url) == net::UrlKind::Remote;
    auto self = std::static_pointer_cast<Loader>(shared_from_this());
    net::FetchRequest fetchRequest = net::fromURLRequest(request);
    fetchRequest.maxBytes = net::kPictureAnswerLimit;  // a remote answer can only be a picture
    fetch_.start(std::move(fetchRequest), std::make_shared<Listener>(self, generation_, remote));
}

void Loader::loadBytes(const ByteArrayPtr& bytes, const LoaderContextPtr& context) {
    if (!bytes) throw TypeError("Error #2007: Parameter bytes must be non-null.", 2007);
    // A copy: the caller may change its array before the load runs.
    loadOwnedBytes(bytes->bytes(), context);
}

void Loader::loadOwnedBytes(std::vector<uint8_t> bytes, const LoaderContextPtr& context) {
    loadHeld(std::make_shared<const ByteBlock>(std::move(bytes)), context);
}

void Loader::loadOwnedBytes(ByteBuffer bytes, const LoaderContextPtr& context) {
    loadHeld(std::make_shared<const ByteBlock>(std::move(bytes)), context);
}

void Loader::loadOwnedBytes(HugePageBuffer bytes, const LoaderContextPtr& context) {
    loadHeld(std::make_shared<const ByteBlock>(std::move(bytes)), context);
}

void Loader::loadHeld(SharedBytes::Buffer held, const LoaderContextPtr& context) {
    begin("", context);
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(shared_from_this());
    const uint64_t generation = generation_;
    // Like a download, the answer comes later than the call.
    Loop::instance().post([weak, generation, held = std::move(held)]() mutable {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        const double n = static_cast<double>(held->size());
        self->info_->bytesLoaded = self->info_->bytesTotal = n;
        self->info_->dispatchEvent(std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, n, n));
        if (self->generation_ != generation) return;
        self->finishLocal(std::move(held));
    });
}

void Loader::fail(const std::string& type, const std::string& text) {
    std::shared_ptr<Event> e;
    if (type == SecurityErrorEvent::SECURITY_ERROR)
        e = std::make_shared<SecurityErrorEvent>(type, false, false, text, 2048);
    else
        e = std::make_shared<IOErrorEvent>(type, false, false, text, errorIdOf(text, 2035));
    dispatchErrorEvent(*info_, e, text);
}

void Loader::finishRemote(SharedBytes::Buffer body) {
    const std::string where = info_->url.empty() ? std::string("bytes") : info_->url;
    info_->bytesLoaded = info_->bytesTotal = static_cast<double>(body->size());
    // The fetch's own buffer: the loader info and the worker's decode share
    // it (the info makes a ByteArray of it only when asked for its bytes).
    info_->setFile(body);
    decodeRemote(std::move(body), where);
}

void Loader::finishLocal(SharedBytes::Buffer held) {
    const std::string where = info_->url.empty() ? std::string("bytes") : info_->url;
    info_->bytesLoaded = info_->bytesTotal = static_cast<double>(held->size());
    // The file (mapped, or bytes of its own) is held and read in place: a
    // library's pictures stay where they lie in it, no copy.
    info_->setFile(held);
    const ByteBlock& file = *held;
    if (lib::isLibrary(file.data(), file.size())) {
        // Read now or on the worker, by its size; it completes or fails from there.
        readLibrary(std::move(held), where);
        return;
    }
    lib::ImageFormat format;
    uint32_t w, h;
    if (!lib::imageSize(file.data(), file.size(), format, w, h)) {
        const std::string text = "Error #2124: Loaded file is an unknown type: " + where;
        logError(text);
        fail(IOErrorEvent::IO_ERROR, text);
        return;
    }
    ArgbImage px;
    try {
        px = image::decode(file.data(), file.size(), lib::kMaxImageSide);
        if (!file.intact()) throw Error(file.cutShortText());
    } catch (const std::exception& e) {
        const std::string text = std::string("Error #2124: Loaded file is an unknown type. ") + where + ": " + e.what();
        logError(text);
        fail(IOErrorEvent::IO_ERROR, text);
        return;
    }
    // A damaged picture still shows what could be read; say which one it is.
    if (!px.damage.empty()) logError("The picture " + where + " is damaged: " + px.damage);
    if (!showPicture(std::move(px), format == lib::ImageFormat::Png, false, where)) return;
    complete();
}

void Loader::readLibrary(SharedBytes::Buffer held, const std::string& where) {
    // The header alone refuses a body the game cannot hold, at once and
    // before anything is inflated.
    lib::Header header;
    try {
        header = lib::readHeader(held->data(), held->size());
    } catch (const lib::LibraryFormatError& e) {
        refuseLibrary(where, e.what());
        return;
    }
    if (!header.deflated() || header.bodySize <= kLibraryInflateOnLoopBytes) {
        lib::Library model;
        try {
            model = lib::read(held);
        } catch (const lib::LibraryFormatError& e) {
            refuseLibrary(where, e.what());
            return;
        }
        showLibrary(std::move(model), where);
        return;
    }
    // Inflating and summing a large body would hold the frame: the worker
    // reads the model, and the loop's thread builds the classes from it.
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(shared_from_this());
    const uint64_t generation = generation_;
    background::run(where + " (reading)", [weak, generation, held = std::move(held), where]() -> background::Answer {
        auto model = std::make_shared<lib::Library>();
        std::string error;
        try {
            *model = lib::read(held);
        } catch (const std::exception& e) {  // a damaged body, or no memory to inflate it in
            model.reset();
            error = e.what();
        }
        return [weak, generation, model, error, where] {
            auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            if (!model) self->refuseLibrary(where, error);
            else self->showLibrary(std::move(*model), where);
        };
    });
}

void Loader::showLibrary(lib::Library model, const std::string& where) {
    SymbolLibraryPtr library;
    try {
        library = SymbolLibrary::create(std::move(model), where);
    } catch (const lib::LibraryFormatError& e) {
        refuseLibrary(where, e.what());
        return;
    }
    for (const ClassPtr& cls : library->exportedClasses()) domain_->define(cls);
    library_ = library;
    std::shared_ptr<MovieClip> root = library->buildRoot();
    content_ = root ? root : MovieClip::make();
    info_->contentType = "application/x-marbek-library";
    complete();
}

void Loader::refuseLibrary(const std::string& where, const std::string& why) {
    const std::string text = std::string("Error #2124: Loaded file is an unknown type. ") + where + ": " + why;
    logError(text);
    fail(IOErrorEvent::IO_ERROR, text);
}

bool Loader::showPicture(ArgbImage px, bool png, bool remote, const std::string& where) {
    // The worker checked the budget before decoding; pictures that arrived
    // since may have used it up.
    if (remote && image::remotePixelBytes() + px.pixels.size() * 4 > image::kRemotePixelBudget) {
        const std::string text = "Error #2124: " + where + ": remote pictures would hold more than " +
                                 std::to_string(image::kRemotePixelBudget >> 20) + " MiB; not shown";
        logError(text);
        fail(IOErrorEvent::IO_ERROR, text);
        return false;
    }
    std::shared_ptr<BitmapData> bd;
    try {
        auto buffer = remote ? image::holdPixels(std::move(px.pixels)) : std::make_shared<BitmapData::PixelBuffer>(std::move(px.pixels));
        bd = BitmapData::sharing(px.width, px.height, true, std::move(buffer));
    } catch (const Error& e) {
        const std::string text = std::string("Error #2124: picture too large: ") + where + ": " + e.what();
        logError(text);
        fail(IOErrorEvent::IO_ERROR, text);
        return false;
    }
    content_ = std::make_shared<Bitmap>(bd);
    info_->contentType = png ? "image/png" : "image/jpeg";
    return true;
}

void Loader::complete() {
    addChild(content_);
    const std::string where = info_->url.empty() ? std::string("bytes") : info_->url;
    if (milestonesRecorded()) markMilestone(info_->contentType == "application/x-marbek-library" ? "library " + where : "picture " + where);
    const uint64_t generation = generation_;
    info_->dispatchEvent(Event::INIT);
    if (generation_ == generation) info_->dispatchEvent(Event::COMPLETE);
}

void Loader::decodeRemote(SharedBytes::Buffer held, const std::string& where) {
    // Decoding a large picture takes longer than a frame: it runs on a worker,
    // and the answer comes back as a task of the loop. Only PNG and JPEG are
    // taken from the network, never a library.
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(shared_from_this());
    const uint64_t generation = generation_;
    const bool png = !held->empty() && held->data()[0] == 0x89;
    image::decodeOnWorker(std::move(held), kMaxRemotePictureSide, [weak, generation, where, png](ArgbImage px, const std::string& error) {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        if (!error.empty()) {
            const bool library = error == "library";
            const std::string text = library
                ? "Error #2047: Security sandbox violation: a library is only loaded from a local path or from memory, not from " + where + "."
                : std::string("Error #2124: Loaded file is an unknown type. ") + where + ": " + error;
            logError(text);
            self->fail(library ? SecurityErrorEvent::SECURITY_ERROR : IOErrorEvent::IO_ERROR, text);
            return;
        }
        if (!px.damage.empty()) logError("The picture " + where + " is damaged: " + px.damage);
        if (self->showPicture(std::move(px), png, true, where)) self->complete();
    }, where);
}

void Loader::close() { fetch_.cancel(); }

void Loader::unload() {
    close();
    ++generation_;
    const bool had = content_ != nullptr;
    if (content_) {
        if (content_->parentRaw() == this) removeChild(content_);
        content_ = nullptr;
    }
    library_ = nullptr;  // its classes stay defined in the domain
    info_->setFile(nullptr);
    info_->bytesLoaded = info_->bytesTotal = 0;
    if (had) info_->dispatchEvent(Event::UNLOAD);
}

bool Loader::getBuiltin(std::string_view name, Value& out) const {
    if (name == "content") out = Value(content_);
    else if (name == "contentLoaderInfo") out = Value(info_);
    else return DisplayObjectContainer::getBuiltin(name, out);
    return true;
}

bool Loader::hasBuiltin(std::string_view name) const {
    return name == "content" || name == "contentLoaderInfo" || DisplayObjectContainer::hasBuiltin(name);
}

}  // namespace rt

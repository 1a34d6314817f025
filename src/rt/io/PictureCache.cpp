/*
 * Keeps pictures as encoded bytes and decodes them to pixels when drawn or ahead of use, within a
 * budget of decoded bytes. pixels() decodes on the calling thread unless a worker is already at
 * it; prefetch and decodeSoon queue pictures for one to three worker threads; endFrame, run after
 * each frame, releases the least recently drawn pixels while the total exceeds the budget. The
 * cache's one mutex guards each picture's state, the queue, the byte count and the frame counters.
 * A picture goes Encoded, Queued, Decoding, Decoded, and back to Encoded when released or skipped.
 */
#include "rt/io/PictureCache.h"

#include <algorithm>
#include <cstring>

#include "rt/core/Trace.h"
#include "rt/io/ImageCodec.h"
#include "rt/io/LibraryFormat.h"
#include "rt/system/Loop.h"

namespace rt {

Picture::Picture(Token, PictureCache& cache, Bytes encoded, int width, int height, std::string name)
    : cache_(cache), encoded_(std::move(encoded)), width_(width), height_(height), name_(std::move(name)) {}

// Releasing keeps the byte count right, and leaving the set keeps endFrame from reaching a freed
// picture.
Picture::~Picture() {
    std::lock_guard<std::mutex> lock(cache_.mutex_);
    release();
    cache_.pictures_.erase(this);
}

// Runs without the cache's lock. Any fault becomes a message plus transparent pixels, so the
// result always has width times height pixels.
Picture::Result Picture::decode() const {
    Result r;
    const size_t want = size_t(width_) * size_t(height_);
    try {
        image::Pixels px = image::decode(encoded_.data(), encoded_.size(), lib::kMaxImageSide);
        // Its library's file was cut short under it: the decode read zeros.
        if (!encoded_.intact()) throw Error(encoded_.buffer()->cutShortText());
        r.fault = px.damage.empty() ? std::string() : "is damaged: " + px.damage;
        if (px.width == uint32_t(width_) && px.height == uint32_t(height_)) {
            r.argb = std::move(px.argb);
            return r;
        }
        // Bitmaps were made at the size the header gave: the decode fits that
        // size, cut off or padded with transparent pixels.
        r.fault = "decodes at " + std::to_string(px.width) + "x" + std::to_string(px.height) + ", not at the " +
                  std::to_string(width_) + "x" + std::to_string(height_) + " of its header";
        r.argb.assign(want, 0);
        // A 100x50 decode for an 80x60 header copies 80 pixels of each of rows 0 to 49; rows 50 to
        // 59 stay transparent.
        const size_t cw = std::min<size_t>(px.width, size_t(width_));
        for (size_t y = 0; y < std::min<size_t>(px.height, size_t(height_)); ++y)
            std::memcpy(r.argb.data() + y * size_t(width_), px.argb.data() + y * px.width, cw * 4);
    } catch (const std::exception& e) {
        // When the bytes are no longer intact, the buffer's cut-short text replaces the
        // exception's message.
        r.fault = std::string("does not decode: ") + (encoded_.intact() ? e.what() : encoded_.buffer()->cutShortText());
        r.argb.assign(want, 0);
    }
    return r;
}

// Called with the cache's lock held. A fault already waiting is not overwritten, and none is kept
// once one was reported.
void Picture::install(Result r) {
    pixels_ = std::make_shared<BitmapData::PixelBuffer>(std::move(r.argb));
    if (!reported_ && fault_.empty()) fault_ = std::move(r.fault);
    state_ = State::Decoded;
    // decoded() reads this flag without taking the lock.
    isDecoded_.store(true, std::memory_order_release);
    wantedByFrame_ = false;
    // Decoded ahead of use, it outlives at least the frame it was decoded in.
    lastDrawn_ = std::max(lastDrawn_, cache_.frame_);
    cache_.bytes_ += decodedSize();
}

void Picture::release() {
    if (state_ != State::Decoded) return;
    pixels_.reset();
    state_ = State::Encoded;
    isDecoded_.store(false, std::memory_order_release);
    cache_.bytes_ -= decodedSize();
}

bool Picture::decoded() const { return isDecoded_.load(std::memory_order_acquire); }

// Marks the picture drawn and the cache read in this frame; a recent read is what lets prefetch
// queue pictures.
BitmapData::SharedPixels Picture::pixels() {
    std::unique_lock<std::mutex> lock(cache_.mutex_);
    lastDrawn_ = cache_.frame_;
    cache_.lastRead_ = cache_.frame_;
    if (state_ == State::Decoding) cache_.decoded_.wait(lock, [this] { return state_ != State::Decoding; });
    if (state_ != State::Decoded) {
        // Not decoded, or only waiting in the queue: decoding it here is
        // sooner than waiting for a worker to get to it.
        state_ = State::Decoding;
        lock.unlock();
        Result r = decode();
        lock.lock();
        install(std::move(r));
        cache_.decoded_.notify_all();
    }
    BitmapData::SharedPixels out = pixels_;
    // A fault is logged once, and outside the lock.
    if (!reported_ && !fault_.empty()) {
        reported_ = true;
        const std::string message = name_ + " " + fault_;
        fault_.clear();
        lock.unlock();
        logError(message);
    }
    return out;
}

PictureCache& PictureCache::instance() {
    // Never destroyed: libraries may let go of their pictures during the
    // program's own teardown, in any order.
    static PictureCache* cache = [] {
        auto* c = new PictureCache();
        Loop::instance().addFrameHook(FramePhase::AfterFrame, [c] { c->endFrame(); }, true);
        return c;
    }();
    return *cache;
}

PictureCache::PictureCache() = default;

PictureCache::~PictureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    queued_.notify_all();
    for (auto& t : workers_) t.join();
}

PicturePtr PictureCache::add(Picture::Bytes encoded, int width, int height, std::string name) {
    auto picture = std::make_shared<Picture>(Picture::Token{}, *this, std::move(encoded), width, height, std::move(name));
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_.insert(picture.get());
    return picture;
}

void PictureCache::prefetch(const PicturePtr& picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only Encoded pictures are queued, so a repeat request does nothing; with lastRead_ at 10,
    // prefetches stop after frame 10 plus kIdleFrames.
    if (picture->state_ != Picture::State::Encoded || frame_ > lastRead_ + kIdleFrames) return;
    picture->state_ = Picture::State::Queued;
    queue_.push_back(picture);
    // Workers start with the first prefetch: cores minus one, clamped to 1..3; 8 cores give 3,
    // while 1 or an unknown count gives 1.
    if (workers_.empty()) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned count = std::clamp(cores - 1, 1u, 3u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }
    queued_.notify_one();
}

void PictureCache::work() {
    for (;;) {
        PicturePtr picture;
        bool claimed = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            // The queue holds weak pointers; a picture freed while queued pops as null and is
            // skipped.
            picture = queue_.front().lock();
            queue_.pop_front();
            // The state may have changed since queuing, for instance when pixels() decoded it
            // first.
            if (picture && picture->state_ == Picture::State::Queued) {
                // Ahead of use, a decode only fills what the budget leaves free.
                if (picture->wantedByFrame_ || bytes_ + picture->decodedSize() <= budget_) {
                    picture->state_ = Picture::State::Decoding;
                    claimed = true;
                    ++busy_;
                } else {
                    picture->state_ = Picture::State::Encoded;
                }
            }
        }
        if (claimed) {
            Picture::Result r = picture->decode();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                picture->install(std::move(r));
                --busy_;
            }
        }
        // Notified even when nothing was claimed, since the pop itself may end waitForPrefetches'
        // wait.
        decoded_.notify_all();
        // The last hold on a picture may be this one: it is let go of outside
        // the lock, which its destructor takes.
        picture.reset();
    }
}

void PictureCache::endFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    // frame_ moves on here; ended is the frame just drawn.
    const uint64_t ended = frame_++;
    if (bytes_ <= budget_) return;
    std::vector<Picture*> old;
    for (Picture* p : pictures_)
        if (p->state_ == Picture::State::Decoded && p->lastDrawn_ < ended) old.push_back(p);
    // Oldest drawn first, released until at or under budget; pictures drawn in the ended frame
    // stay even when over.
    std::sort(old.begin(), old.end(), [](const Picture* a, const Picture* b) { return a->lastDrawn_ < b->lastDrawn_; });
    for (Picture* p : old) {
        if (bytes_ <= budget_) break;
        p->release();
    }
}

void PictureCache::setBudget(int64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = bytes;
}

int64_t PictureCache::budget() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return budget_;
}

int64_t PictureCache::decodedBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

// Marking the read lets prefetch's idle check pass, and wantedByFrame_ lets the worker go past the
// budget.
void PictureCache::decodeSoon(const PicturePtr& picture) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRead_ = frame_;
        picture->wantedByFrame_ = true;
    }
    prefetch(picture);
}

// Waits until the queue is empty and no worker decodes; a decode running inside pixels() is not
// counted in busy_.
void PictureCache::waitForPrefetches() {
    std::unique_lock<std::mutex> lock(mutex_);
    decoded_.wait(lock, [this] { return busy_ == 0 && queue_.empty(); });
}

}  // namespace rt

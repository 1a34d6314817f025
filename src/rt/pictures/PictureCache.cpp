#include "rt/pictures/PictureCache.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "rt/core/LoopThread.h"
#include "rt/core/Trace.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/files/LibraryFormat.h"
#include "rt/system/Loop.h"
#include "rt/system/Workers.h"

namespace rt {

Picture::Picture(Token, PictureCache& cache, Bytes encoded, int width, int height, std::string name)
    : cache_(cache), encoded_(std::move(encoded)), width_(width), height_(height), name_(std::move(name)) {}

Picture::~Picture() {
    std::lock_guard<std::mutex> lock(cache_.mutex_);
    release();
    cache_.pictures_.erase(this);
}

Picture::Result Picture::decode() const {
    Result r;
    const size_t want = size_t(width_) * size_t(height_);
    try {
        ArgbImage px = image::decode(encoded_.data(), encoded_.size(), lib::kMaxImageSide);
        // Its library's file was cut short under it: the decode read zeros.
        if (!encoded_.intact()) throw Error(encoded_.buffer()->cutShortText());
        r.fault = px.damage.empty() ? std::string() : "is damaged: " + px.damage;
        if (px.width == width_ && px.height == height_) {
            r.argb = std::move(px.pixels);
            return r;
        }
        // Bitmaps were made at the size the header gave: the decode fits that
        // size, cut off or padded with transparent pixels.
        r.fault = "decodes at " + std::to_string(px.width) + "x" + std::to_string(px.height) + ", not at the " +
                  std::to_string(width_) + "x" + std::to_string(height_) + " of its header";
        r.argb.assign(want, 0);
        const size_t cw = std::min<size_t>(size_t(px.width), size_t(width_));
        for (size_t y = 0; y < std::min<size_t>(size_t(px.height), size_t(height_)); ++y)
            std::memcpy(r.argb.data() + y * size_t(width_), px.pixels.data() + y * size_t(px.width), cw * 4);
    } catch (const std::exception& e) {
        r.fault = std::string("does not decode: ") + (encoded_.intact() ? e.what() : encoded_.buffer()->cutShortText());
        r.argb.assign(want, 0);
    }
    return r;
}

void Picture::install(Result r) {
    pixels_ = std::make_shared<BitmapData::PixelBuffer>(std::move(r.argb));
    if (!reported_ && fault_.empty()) fault_ = std::move(r.fault);
    state_ = State::Decoded;
    isDecoded_.store(true, std::memory_order_release);
    wantedByFrame_ = false;
    // Decoded ahead of use, it outlives at least the frame it was decoded in.
    lastDrawn_ = std::max(lastDrawn_, cache_.frame_);
    cache_.bytes_ += decodedSize();
    ++cache_.decodes_;
}

void Picture::release() {
    if (state_ != State::Decoded) return;
    pixels_.reset();
    state_ = State::Encoded;
    isDecoded_.store(false, std::memory_order_release);
    cache_.bytes_ -= decodedSize();
}

bool Picture::decoded() const { return isDecoded_.load(std::memory_order_acquire); }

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

// What a job of this cache holds: the cache waits in its destructor for
// every job to let go of it, whether the job ran or the workers dropped it.
struct PictureCache::JobHold {
    PictureCache& cache;
    bool finished = false;  // took its last look at the queue
    ~JobHold() {
        std::lock_guard<std::mutex> lock(cache.mutex_);
        if (!finished) --cache.active_;
        --cache.jobs_;
        cache.decoded_.notify_all();
    }
};

PictureCache::PictureCache() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    threads_ = std::clamp(cores - 1, 1u, 3u);
    Workers::instance().define({kQueue, threads_, Workers::AtStop::DropWaiting});
}

PictureCache::~PictureCache() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
    decoded_.wait(lock, [this] { return jobs_ == 0; });
}

PicturePtr PictureCache::add(Picture::Bytes encoded, int width, int height, std::string name) {
    RT_LOOP_ONLY("PictureCache::add");
    auto picture = std::make_shared<Picture>(Picture::Token{}, *this, std::move(encoded), width, height, std::move(name));
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_.insert(picture.get());
    return picture;
}

void PictureCache::prefetch(const PicturePtr& picture) {
    RT_LOOP_ONLY("PictureCache::prefetch");
    std::shared_ptr<JobHold> hold;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (picture->state_ != Picture::State::Encoded || frame_ > lastRead_ + kIdleFrames) return;
        picture->state_ = Picture::State::Queued;
        queue_.push_back(picture);
        if (active_ >= threads_ || active_ >= queue_.size()) return;
        ++active_;
        ++jobs_;
        hold.reset(new JobHold{*this});  // made in place: a copy would count its end twice
    }
    // Outside the lock: a job refused (the workers stopped) lets go of the
    // cache at once, which takes the lock.
    Workers::instance().run(kQueue, picture->name_ + " (decoding ahead)", [hold] {
        hold->cache.work(*hold);
        return Workers::Answer();
    });
}

void PictureCache::work(JobHold& hold) {
    for (;;) {
        PicturePtr picture;
        bool claimed = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_ || queue_.empty()) {
                --active_;
                hold.finished = true;
                return;
            }
            picture = queue_.front().lock();
            queue_.pop_front();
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
        decoded_.notify_all();
        // The last hold on a picture may be this one: it is let go of outside
        // the lock, which its destructor takes.
        picture.reset();
    }
}

void PictureCache::endFrame() {
    RT_LOOP_ONLY("PictureCache::endFrame");
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t ended = frame_++;
    if (bytes_ <= budget_) return;
    std::vector<Picture*> old;
    for (Picture* p : pictures_)
        if (p->state_ == Picture::State::Decoded && p->lastDrawn_ < ended) old.push_back(p);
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

uint64_t PictureCache::decodes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
}

void PictureCache::decodeSoon(const PicturePtr& picture) {
    RT_LOOP_ONLY("PictureCache::decodeSoon");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRead_ = frame_;
        picture->wantedByFrame_ = true;
    }
    prefetch(picture);
}

void PictureCache::waitForPrefetches() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Decodes dropped by the workers' stop leave their pictures queued with
    // no job to take them: nothing is then under way.
    decoded_.wait(lock, [this] { return busy_ == 0 && (queue_.empty() || active_ == 0); });
}

}  // namespace rt

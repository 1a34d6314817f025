#pragma once
// Library pictures decoded when first needed and kept under a memory budget.
//
// A Picture holds a file's encoded bytes (where they lie in its library's
// file, not a copy) and, while they are decoded, one
// copy of its pixels that every bitmap showing it reads (bitmaps hold the
// Picture, not the pixels). The first read decodes it, or waits for a worker
// already decoding it. Bitmaps about to be shown ask for a decode ahead
// (prefetch): a few workers (the rt::Workers queue kQueue, its jobs side by
// side) decode those while the runtime's thread
// goes on building the screen, so the frame that first draws them seldom
// waits. Decodes run ahead only while frames draw pictures (a run without a
// window draws none between its screenshots, and decoding for it would only
// spend time and memory).
//
// Once a frame (after drawing) the cache lets go of the decoded pixels of the
// pictures drawn longest ago until the decoded pixels fit the budget; a
// picture drawn in the frame just ended is kept whatever the budget, and a
// picture let go of is simply decoded again when next read. Pixels a game
// has written into belong to that bitmap alone (it copies them on its first
// write) and are never the cache's to let go of.
//
// Decode faults are reported on the runtime's thread, once, when the picture
// is first read; such a picture reads as transparent pixels of its size.
//
// When the workers stop (the program's end, the tests' reset) the decodes
// waiting are dropped and the one under way finishes; a picture left queued
// is decoded when it is read, or by the next decode asked for.
//
// add, prefetch, decodeSoon and endFrame belong to the loop's thread; a
// picture's pixels may be read on any thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "rt/display/BitmapData.h"
#include "rt/files/SharedBytes.h"

namespace rt {

class PictureCache;

class Picture : public BitmapData::PixelSource {
public:
    using Bytes = SharedBytes;
    struct Token {};
    // Made by PictureCache::add. `name` says which picture it is in messages.
    Picture(Token, PictureCache& cache, Bytes encoded, int width, int height, std::string name);
    ~Picture() override;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int64_t decodedSize() const { return int64_t(width_) * height_ * 4; }
    BitmapData::SharedPixels pixels() override;
    // Whether its pixels are decoded now.
    bool decoded() const;

private:
    friend class PictureCache;
    enum class State : uint8_t { Encoded, Queued, Decoding, Decoded };
    struct Result {
        PixelBuffer argb;
        std::string fault;  // why the pixels are not (all) the file's
    };
    Result decode() const;
    // Both under the cache's lock.
    void install(Result r);
    void release();

    PictureCache& cache_;
    const Bytes encoded_;
    const int width_, height_;
    const std::string name_;
    State state_ = State::Encoded;
    // state_ == Decoded, readable without the lock: a frame asks it of every picture it shows.
    std::atomic<bool> isDecoded_{false};
    BitmapData::SharedPixels pixels_;
    uint64_t lastDrawn_ = 0;
    std::string fault_;
    bool reported_ = false;
    bool wantedByFrame_ = false;  // a frame waits to draw it: decoded ahead whatever the budget
};

using PicturePtr = std::shared_ptr<Picture>;

class PictureCache {
public:
    static constexpr const char* kQueue = "picture decodes";
    // What decoded pixels may take before pictures drawn long ago are let go of.
    static constexpr int64_t kDefaultBudget = 40LL * 1024 * 1024;

    // The program's cache: it lets go of pixels after every frame of the loop.
    static PictureCache& instance();

    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    PicturePtr add(Picture::Bytes encoded, int width, int height, std::string name);
    // Frames without a picture read after which decodes no longer run ahead.
    static constexpr uint64_t kIdleFrames = 60;

    // Starts decoding the picture on a worker unless it is decoded or under
    // way, or no frame has read a picture for a while.
    void prefetch(const PicturePtr& picture);
    // Ends a frame: lets go of pixels drawn longest ago beyond the budget.
    void endFrame();

    void setBudget(int64_t bytes);
    int64_t budget() const;
    // The bytes of the decoded pixels the cache holds now.
    int64_t decodedBytes() const;
    // How many decodes of a picture the cache has made so far (on a worker
    // or on the thread that read it): a picture read again while its pixels
    // are kept adds none.
    uint64_t decodes() const;
    // Waits until no decode asked for ahead is waiting or under way.
    void waitForPrefetches();
    // As prefetch, asked by a frame about to draw the picture: frames draw
    // pictures again, so decodes run ahead whatever the frames before did,
    // and the budget does not hold this one back (the frame would decode it
    // itself; the budget lets go of older pictures after the frame).
    void decodeSoon(const PicturePtr& picture);

private:
    friend class Picture;
    struct JobHold;
    // A job of the queue: decodes what the queue of pictures holds until it is empty.
    void work(JobHold& hold);

    mutable std::mutex mutex_;
    std::condition_variable decoded_;
    std::deque<std::weak_ptr<Picture>> queue_;
    std::unordered_set<Picture*> pictures_;
    unsigned threads_ = 1;  // jobs of this cache that may run side by side
    unsigned active_ = 0;   // jobs that will still take pictures from queue_
    unsigned jobs_ = 0;     // jobs that still hold this cache (run or not)
    int busy_ = 0;
    bool stop_ = false;
    int64_t budget_ = kDefaultBudget;
    int64_t bytes_ = 0;
    uint64_t decodes_ = 0;
    uint64_t frame_ = 1;
    uint64_t lastRead_ = 0;  // the last frame in which a picture was read
};

}  // namespace rt

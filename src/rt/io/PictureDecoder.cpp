#include "rt/io/PictureDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "rt/io/LibraryFormat.h"
#include "rt/system/Loop.h"

namespace rt::image {

namespace {

std::atomic<size_t> gPixelBytes{0};

struct Job {
    std::string name;
    ByteArrayPtr bytes;
    uint32_t maxSide;
    DecodeDone done;
};

// One worker for the whole program, started on the first picture. It is
// never joined: it waits on its queue for as long as the program runs.
class Worker {
public:
    static Worker& instance() {
        static Worker* w = new Worker;
        return *w;
    }
    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_one();
    }

    std::vector<std::string> pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        if (pending_ > jobs_.size()) out.push_back(working_);
        for (const Job& j : jobs_) out.push_back(j.name);
        return out;
    }

    bool waitIdle(int maxMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(std::max(maxMs, 0)), [this] { return pending_ == 0; });
    }

private:
    Worker() { std::thread([this] { run(); }).detach(); }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                working_ = job.name;
            }
            auto pixels = std::make_shared<Pixels>();
            std::string error;
            const std::vector<uint8_t>& b = job.bytes->bytes();
            if (lib::isLibrary(b.data(), b.size())) {
                error = "library";
            } else {
                try {
                    uint32_t w = 0, h = 0;
                    lib::ImageFormat format;
                    // The size first: a picture over the budget is never decoded.
                    if (lib::imageSize(b.data(), b.size(), format, w, h) &&
                        gPixelBytes.load() + size_t(w) * h * 4 > kRemotePixelBudget) {
                        error = "over budget: remote pictures already hold " + std::to_string(gPixelBytes.load() >> 20) +
                                " MiB, this one needs " + std::to_string((size_t(w) * h * 4) >> 20) + " MiB more";
                    } else {
                        *pixels = decode(b.data(), b.size(), job.maxSide);
                    }
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            job.bytes = nullptr;
            Loop::instance().post([done = std::move(job.done), pixels, error] { done(std::move(*pixels), error); });
            {
                std::lock_guard<std::mutex> lock(mutex_);
                --pending_;
                working_.clear();
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    size_t pending_ = 0;  // asked for and not yet posted back
    std::string working_;
};

}  // namespace

void decodeOnWorker(ByteArrayPtr bytes, uint32_t maxSide, DecodeDone done, std::string name) {
    Worker::instance().push(Job{std::move(name), std::move(bytes), maxSide, std::move(done)});
}

std::vector<std::string> pendingDecodes() { return Worker::instance().pending(); }

std::shared_ptr<std::vector<uint32_t>> holdPixels(std::vector<uint32_t> argb) {
    const size_t bytes = argb.size() * sizeof(uint32_t);
    gPixelBytes += bytes;
    return std::shared_ptr<std::vector<uint32_t>>(new std::vector<uint32_t>(std::move(argb)), [bytes](std::vector<uint32_t>* p) {
        gPixelBytes -= bytes;
        delete p;
    });
}

size_t remotePixelBytes() { return gPixelBytes.load(); }

bool waitForDecodes(int maxMs) { return Worker::instance().waitIdle(maxMs); }

}  // namespace rt::image

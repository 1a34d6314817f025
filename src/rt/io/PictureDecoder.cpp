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
// Pixels promised to decodes asked for and not yet answered. Only the loop's
// thread asks, holds and answers, so the budget is checked and taken in one
// step there.
std::atomic<size_t> gReservedBytes{0};

// A decode's promise of pixels, given back when it is dropped: when its
// answer is handed over, or with the answer's task when the loop is reset.
struct Reservation {
    explicit Reservation(size_t n) : bytes(n) { gReservedBytes += n; }
    ~Reservation() { gReservedBytes -= bytes; }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    const size_t bytes;
};
using ReservationPtr = std::unique_ptr<Reservation>;

struct Job {
    std::string name;
    ByteArrayPtr bytes;
    uint32_t maxSide;
    DecodeDone done;
    ReservationPtr reserved;
};

// The decoded size of a picture, read from its header; 0 when it cannot be
// read or is over maxSide (the decoder then refuses it on its own).
size_t decodedBytesOf(const std::vector<uint8_t>& b, uint32_t maxSide) {
    uint32_t w = 0, h = 0;
    lib::ImageFormat format;
    if (!lib::imageSize(b.data(), b.size(), format, w, h) || w > maxSide || h > maxSide) return 0;
    return size_t(w) * h * 4;
}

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

    // The promise is given back before `done` runs: the answer's holder
    // counts the pixels from then on (holdPixels), and a decode asked for
    // from within `done` sees the budget as it is.
    static void answer(DecodeDone done, std::shared_ptr<Pixels> pixels, std::string error, ReservationPtr reserved) {
        auto promise = std::make_shared<ReservationPtr>(std::move(reserved));
        Loop::instance().post([done = std::move(done), pixels = std::move(pixels), error = std::move(error), promise] {
            promise->reset();
            done(std::move(*pixels), error);
        });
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
                    *pixels = decode(b.data(), b.size(), job.maxSide);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            job.bytes = nullptr;
            answer(std::move(job.done), std::move(pixels), std::move(error), std::move(job.reserved));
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
    // The size first: a picture that would take the pictures alive and those
    // under way past the budget is refused at once, and its bytes are let go
    // of now rather than after the decodes queued before it.
    const size_t need = decodedBytesOf(bytes->bytes(), maxSide);
    const size_t held = gPixelBytes.load() + gReservedBytes.load();
    if (held + need > kRemotePixelBudget) {
        bytes = nullptr;
        Worker::answer(std::move(done), std::make_shared<Pixels>(),
                       "over budget: remote pictures already hold or await " + std::to_string(held >> 20) +
                           " MiB, this one needs " + std::to_string(need >> 20) + " MiB more",
                       nullptr);
        return;
    }
    Worker::instance().push(Job{std::move(name), std::move(bytes), maxSide, std::move(done), std::make_unique<Reservation>(need)});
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

#pragma once
// What a run measures of itself when asked (--metrics FILE): every frame's
// update, render and present time and the area it presented, the moments of
// start-up (the process's exec, the first frame, each library and data file
// loaded, the screens the game marks), and at the end the main thread's CPU
// and wall time and the peak memory. Everything is kept in memory while the
// run lasts and written once, as JSON, when it ends: measuring adds no I/O
// to the frame loop.
//
// Each frame also notes the page faults the runtime's thread took in it (a
// long frame that spent its time having fresh memory zero-filled, or read
// back from disk, shows it there) and how often the thread was switched out
// against its will (preempted: on a crowded machine, or a virtual one whose
// host is, the thread's CPU clock can run on while it waits to go on).
//
// Times are milliseconds on the monotonic clock from the moment the record
// was made (early in the bootstrap); `startEpochMs` ties that moment to the
// wall clock so that an outside program can measure from its own exec call.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class RunMetrics {
public:
    RunMetrics();
    ~RunMetrics();
    RunMetrics(const RunMetrics&) = delete;
    RunMetrics& operator=(const RunMetrics&) = delete;

    // The frame loop's steps, in this order within a frame; a frame that
    // draws nothing skips render and present.
    void frameBegin();
    void renderBegin();
    void presentBegin();
    void presentEnd(uint64_t presentedPixels);
    void frameEnd();

    void milestone(const std::string& what);
    double now() const;

    // Writes the record; false (with a message) when the file cannot be written.
    bool write(const std::string& path, std::string* error) const;

    struct Frame {
        double start = 0;    // when the frame began
        double update = 0;   // everything but drawing and presenting
        double render = 0;   // drawing the stage
        double present = 0;  // handing the picture to the window
        uint64_t presented = 0;  // pixels presented (0: nothing shown this frame)
        double cpu = 0;      // the process's CPU time (all threads) at the frame's end
        // The runtime's thread's own CPU time in the frame: on a busy machine
        // a frame's wall time also holds the time others had the core.
        double threadCpu = 0;
        // Page faults of the runtime's thread in the frame: minor (memory
        // mapped or zero-filled on first touch), major (read from disk).
        uint64_t minorFaults = 0, majorFaults = 0;
        uint64_t preempted = 0;  // involuntary context switches of that thread in the frame
    };
    const std::vector<Frame>& frames() const { return frames_; }

private:
    struct Milestone {
        std::string what;
        double at;
        uint64_t frame;  // frames begun before it
        uint64_t minorFaults;  // the whole process's page faults since exec, minor ones
    };
    std::chrono::steady_clock::time_point zero_;
    double startEpochMs_ = 0;
    double execMs_ = 0;  // the process's exec, before zero (negative; the kernel's tick resolution)
    std::vector<Frame> frames_;
    std::vector<Milestone> milestones_;
    double frameStart_ = 0, renderStart_ = 0, presentStart_ = 0;
    double frameThreadCpu_ = 0;
    struct ThreadUsage {
        uint64_t minorFaults = 0, majorFaults = 0, preempted = 0;
    };
    static ThreadUsage threadUsage();
    ThreadUsage frameUsage_;
    double rendered_ = 0, presented_ = 0;
    uint64_t presentedPixels_ = 0;
    bool inFrame_ = false;
};

}  // namespace rt

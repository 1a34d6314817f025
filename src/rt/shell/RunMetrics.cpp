/*
 * Records a run's frame timings, start-up milestones and resource use in memory and writes them as
 * one JSON file. The frame loop calls frameBegin, then renderBegin, presentBegin and presentEnd
 * around drawing, then frameEnd, which turns the marks into a Frame. The constructor installs
 * milestone as the global milestone sink, and the destructor removes it. Times come from a steady
 * clock started at construction; CPU and fault figures come from clock_gettime, getrusage and
 * /proc.
 */
#include "RunMetrics.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "rt/core/Milestones.h"

namespace rt {

namespace {

// Milliseconds on the given clock, with seconds and nanoseconds added in floating point.
double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The process's start, in ms before now, from the kernel's record of it.
double msSinceExec() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Counting resumes after the last ')', where field 3 starts; field 22 is the start time in
    // clock ticks since boot.
    const size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) {
            const double ticks = std::stod(field) / double(sysconf(_SC_CLK_TCK));
            // Time since boot minus the start time gives the ms since exec. E.g. 5000 ms since
            // boot and 400 ticks at 100 per second (4000 ms) means the exec was 1000 ms ago.
            return cpuMs(CLOCK_BOOTTIME) - ticks * 1e3;
        }
    return 0;
}

// A kernel figure of /proc/self/status in KiB ("VmHWM:  123 kB").
long statusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += c;
    }
    return out + "\"";
}

}  // namespace

// The calling thread's page faults and involuntary switches so far.
RunMetrics::ThreadUsage RunMetrics::threadUsage() {
    rusage u{};
    if (getrusage(RUSAGE_THREAD, &u) != 0) return {};
    return {uint64_t(u.ru_minflt), uint64_t(u.ru_majflt), uint64_t(u.ru_nivcsw)};
}

RunMetrics::RunMetrics() : zero_(std::chrono::steady_clock::now()) {
    startEpochMs_ = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Negated so that the exec moment reads as a time before zero.
    execMs_ = -msSinceExec();
    // Room for ten minutes of frames, taken now rather than while playing.
    frames_.reserve(36000);
    milestones_.reserve(256);
    setMilestoneSink([this](const std::string& what) { milestone(what); });
}

// Removes the sink so that the lambda capturing this is not called after destruction.
RunMetrics::~RunMetrics() { setMilestoneSink(nullptr); }

double RunMetrics::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - zero_).count();
}

void RunMetrics::frameBegin() {
    frameStart_ = now();
    frameThreadCpu_ = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    frameUsage_ = threadUsage();
    rendered_ = presented_ = 0;
    presentedPixels_ = 0;
    inFrame_ = true;
}

void RunMetrics::renderBegin() { renderStart_ = now(); }

void RunMetrics::presentBegin() {
    presentStart_ = now();
    // Render time accumulates, so several render and present pairs in one frame add up.
    rendered_ += presentStart_ - renderStart_;
}

void RunMetrics::presentEnd(uint64_t pixels) {
    presented_ += now() - presentStart_;
    presentedPixels_ += pixels;
}

void RunMetrics::frameEnd() {
    // A frameEnd without a matching frameBegin is ignored.
    if (!inFrame_) return;
    inFrame_ = false;
    const double end = now();
    Frame f;
    f.start = frameStart_;
    f.render = rendered_;
    f.present = presented_;
    // Update is the remainder: a 16 ms frame with 5 ms render and 3 ms present records 8 ms
    // update.
    f.update = end - frameStart_ - rendered_ - presented_;
    f.presented = presentedPixels_;
    f.cpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    f.threadCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - frameThreadCpu_;
    const ThreadUsage usage = threadUsage();
    f.minorFaults = usage.minorFaults - frameUsage_.minorFaults;
    f.majorFaults = usage.majorFaults - frameUsage_.majorFaults;
    f.preempted = usage.preempted - frameUsage_.preempted;
    frames_.push_back(f);
    // The first stored frame adds its own milestone.
    if (frames_.size() == 1) milestone("first frame");
}

void RunMetrics::milestone(const std::string& what) {
    rusage u{};
    const uint64_t faults = getrusage(RUSAGE_SELF, &u) == 0 ? uint64_t(u.ru_minflt) : 0;
    // frame is the number of frames ended so far, because frames_ is only filled in frameEnd.
    milestones_.push_back({what, now(), frames_.size(), faults});
}

bool RunMetrics::write(const std::string& path, std::string* error) const {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    o << "{\n\"startEpochMs\": " << startEpochMs_ << ",\n\"execMs\": " << execMs_ << ",\n\"endMs\": " << now()
      << ",\n\"mainThreadCpuMs\": " << cpuMs(CLOCK_THREAD_CPUTIME_ID) << ",\n\"processCpuMs\": "
      << cpuMs(CLOCK_PROCESS_CPUTIME_ID) << ",\n\"peakRssKiB\": " << statusKiB("VmHWM") << ",\n\"milestones\": [";
    for (size_t i = 0; i < milestones_.size(); ++i)
        o << (i ? ",\n  " : "\n  ") << "{\"what\": " << quoted(milestones_[i].what) << ", \"ms\": " << milestones_[i].at
          << ", \"frame\": " << milestones_[i].frame << ", \"minorFaults\": " << milestones_[i].minorFaults << "}";
    // Each frame is written as an array in the order frameFields names.
    o << "\n],\n\"frameFields\": [\"start\", \"update\", \"render\", \"present\", \"presentedPixels\", \"cpu\", \"threadCpu\", \"minorFaults\", \"majorFaults\", \"preempted\"],\n\"frames\": [";
    for (size_t i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        o << (i ? ",\n  [" : "\n  [") << f.start << ", " << f.update << ", " << f.render << ", " << f.present << ", "
          << f.presented << ", " << f.cpu << ", " << f.threadCpu << ", " << f.minorFaults << ", "
          << f.majorFaults << ", " << f.preempted << "]";
    }
    o << "\n]\n}\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << o.str();
    out.close();
    // Closing first flushes the file, so a failed write or close shows in the stream state.
    if (!out) {
        if (error) *error = "cannot write the metrics to " + path;
        return false;
    }
    return true;
}

}  // namespace rt

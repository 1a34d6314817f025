#pragma once
// The console report, followed by each figure as a ratio against its floor
// measured in the same run ("figure / floor: 3.20"). A figure is a benchmark's
// real time per iteration, or one of its counters (name "BM_X:counter"),
// which are taken as seconds. Header only: each benchmark folder includes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Adds a line "label: figure / floor" to the closing summary.
    void ratio(std::string label, std::string figure, std::string floor) {
        ratios_.push_back({std::move(label), std::move(figure), std::move(floor)});
    }

    // Whether a benchmark stopped with an error (its world could not be set up).
    bool failed() const { return failed_; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            failed_ = failed_ || r.error_occurred;
            if (r.run_type != Run::RT_Iteration || r.iterations <= 0 || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            seconds_[name] = r.real_accumulated_time / double(r.iterations);
            for (const auto& [counter, value] : r.counters) seconds_[name + ":" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& line : ratios_) {
            const auto figure = seconds_.find(line.figure), floor = seconds_.find(line.floor);
            if (figure == seconds_.end() || floor == seconds_.end() || floor->second <= 0) {
                std::printf("%-58s not measured\n", line.label.c_str());
                continue;
            }
            std::printf("%-58s %8.2f  (%.4g ms against %.4g ms)\n", line.label.c_str(), figure->second / floor->second,
                        figure->second * 1e3, floor->second * 1e3);
        }
    }

private:
    struct Line {
        std::string label, figure, floor;
    };
    std::vector<Line> ratios_;
    std::map<std::string, double> seconds_;
    bool failed_ = false;
};

// The usual main(), with the given ratios reported at the end.
inline int runWithRatios(int argc, char** argv, const std::vector<std::vector<std::string>>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    for (const auto& r : ratios) reporter.ratio(r.at(0), r.at(1), r.at(2));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

}  // namespace bench

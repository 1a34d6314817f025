#pragma once
// What a run of the real program says when its end goes wrong, read from two
// places: its standard error, and the files its sanitizers write. A report
// printed while the process ends can be cut short, and the exit status can
// stay 0, so the status alone proves nothing. Under the sanitizer builds the
// program gets `log_path` added to its sanitizers' options (through the
// launcher this gives), so that every report also lands whole in a file of
// a folder of its own; the plain build ignores those options.
//
//   ExitReports reports;
//   auto run = game.run(script, args);                     // or runInWindow(reports.launcher(...), ...)
//   EXPECT_EQ(reports.found(run.err), "") << run.err;
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace marbek::testing {

class ExitReports {
public:
    // What a sanitizer or the C++ runtime prints when the exit goes wrong.
    static const std::vector<std::string>& markers() {
        static const std::vector<std::string> all{"AddressSanitizer", "LeakSanitizer", "ThreadSanitizer",
                                                  "runtime error:", "pure virtual method called", "free(): ",
                                                  "terminate called", "malloc(): ",
                                                  "double free or corruption"};
        return all;
    }

    // `env` with each sanitizer's options extended by the log folder, then
    // `rest` (another launcher, or nothing): the start of a run's command.
    std::vector<std::string> launcher(const std::vector<std::string>& rest = {}) const {
        std::vector<std::string> out{"env"};
        for (const char* var : {"ASAN_OPTIONS", "TSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const char* now = std::getenv(var);
            std::string value = now && *now ? std::string(now) + ":" : "";
            out.push_back(std::string(var) + "=" + value + "log_path=" + logs_.path() + "/report");
        }
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    // The first marker found in `err` or in a report file, with the file's
    // text; empty when there is none.
    std::string found(const std::string& err) const {
        for (const std::string& m : markers())
            if (err.find(m) != std::string::npos) return m + " on standard error";
        for (const auto& e : std::filesystem::directory_iterator(logs_.path())) {
            const std::string text = readText(e.path().string());
            return "a report in " + e.path().filename().string() + ":\n" + text;
        }
        return "";
    }

private:
    TempDir logs_{"marbek-exit-reports"};
};

}  // namespace marbek::testing

#pragma once
// Runs the project's loopback server of the remote files (remote-server) as a
// child process on a free port of 127.0.0.1 for one test, and stops it
// afterwards. Header only: the test program defines MARBEK_REMOTE_FIXTURES
// (the folder served) and MARBEK_REMOTE_SERVER (the program).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "support/FetchText.h"

namespace marbek::testing {

class RemoteServerProcess {
public:
    explicit RemoteServerProcess(const std::string& root = MARBEK_REMOTE_FIXTURES, long maxRequests = 200) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // A test program killed (a timeout, a sanitizer's halt) takes its
            // server along, which would otherwise hold the test's output open.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string max = std::to_string(maxRequests);
            execl(MARBEK_REMOTE_SERVER, "remote-server", "--root", root.c_str(), "--max-requests", max.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        // The first line names the address.
        char line[256] = {0};
        if (output_ && fgets(line, sizeof line, output_)) {
            const std::string text = line;
            const std::string prefix = "listening on ";
            if (text.rfind(prefix, 0) == 0) base_ = text.substr(prefix.size(), text.find_last_not_of("\r\n") + 1 - prefix.size());
        }
    }
    ~RemoteServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_) fclose(output_);
    }
    // "http://127.0.0.1:PORT", empty when the server did not start.
    const std::string& base() const { return base_; }
    // How often each counted file was asked for (the server's /__counts page),
    // fetched through the runtime's loader.
    std::map<std::string, int> requestCounts() const {
        std::map<std::string, int> out;
        std::istringstream in(fetchText(base_ + "/__counts"));
        for (std::string name; in >> name;) in >> out[name];
        return out;
    }
    // The rest of what the server printed (call after it stopped: reads to the end).
    std::string drainLog() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        std::string all;
        char buf[512];
        while (output_ && fgets(buf, sizeof buf, output_)) all += buf;
        return all;
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    std::string base_;
};

}  // namespace marbek::testing

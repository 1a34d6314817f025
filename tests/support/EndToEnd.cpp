/*
 * Runs the real program as a child process and collects what it leaves behind. run, runUnder,
 * runInWindow and runUntilKilled all go through runWith. runWith builds the command line, lets
 * spawn drain stdout and stderr under a wall-clock guard or a kill condition, then decodes
 * save4.txt from the storage folder and loads each requested screenshot. Loaded pictures are also
 * copied to a per-test folder. A static counter shared under a mutex gives later runs of the same
 * test their own file prefix.
 */
#include "support/EndToEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "rt/files/ByteArray.h"
#include "rt/display/BitmapData.h"
#include "rt/pictures/ImageCodec.h"

namespace marbek::testing {

namespace fs = std::filesystem;

namespace {

// Far beyond any sane run; only a hung program gets near it.
constexpr int kGuardSeconds = 300;

// The largest difference over the red, green and blue bytes; alpha is ignored. For example,
// 0x102030 against 0x152a30 gives max(5, 10, 0) = 10.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Negative or oversized edges are pulled into [0, w] and [0, h], so the default box of 1 << 30
// covers the whole picture.
PixelBox clip(PixelBox b, uint32_t w, uint32_t h) {
    b.x0 = std::clamp(b.x0, 0, int(w));
    b.x1 = std::clamp(b.x1, 0, int(w));
    b.y0 = std::clamp(b.y0, 0, int(h));
    b.y1 = std::clamp(b.y1, 0, int(h));
    return b;
}

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The picture paths a script asks for, in order.
std::vector<std::string> shotPaths(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        // Only "shot" followed by a space or tab counts, so "shots x" and a bare "shot" give no
        // path.
        if (t.rfind("shot", 0) == 0 && t.size() > 4 && (t[4] == ' ' || t[4] == '\t')) out.push_back(trim(t.substr(4)));
    }
    return out;
}

// "Suite.Test" of the running test, fit for a folder name.
std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    // A slash in a parameterised test's name would otherwise nest folders.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The codec's pixels are premultiplied; they are converted to straight ARGB to match Picture.
Picture loadPicture(const std::string& name, const std::string& path) {
    std::string bytes = readText(path);
    auto px = rt::image::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    Picture p;
    p.name = name;
    p.width = px.width;
    p.height = px.height;
    p.argb.resize(px.pixels.size());
    for (size_t i = 0; i < px.pixels.size(); ++i) p.argb[i] = rt::BitmapData::unpremultiply(px.pixels[i]);
    return p;
}

struct Child {
    int exitCode = -1;
    std::string out, err;
};

// Runs argv (argv[0] a path, or a name found on PATH) in `cwd`, collecting
// both output streams, with the guard above.
Child spawn(const std::vector<std::string>& argv, const std::string& cwd, bool keepVideoDriver,
            const std::function<bool()>& killWhen = {}) {
    // One pipe per output stream, so stdout and stderr are kept apart.
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]), close(outPipe[1]), close(errPipe[0]), close(errPipe[1]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        // 126 marks a child that could not enter its working folder; 127 below marks an exec that
        // failed.
        if (chdir(cwd.c_str()) != 0) _exit(126);
        // Headless runs keep SDL_VIDEODRIVER; windowed runs drop it so the launcher's display is
        // used.
        if (!keepVideoDriver) unsetenv("SDL_VIDEODRIVER");
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent closes its write ends, so each read end reaches EOF once the child and its
    // descendants close theirs.
    close(outPipe[1]);
    close(errPipe[1]);
    Child c;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kGuardSeconds);
    bool killed = false, killedAsAsked = false;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&c.out, &c.err};
    int openStreams = 2;
    // Reading goes on until both streams are closed, so output written after a requested kill is
    // still gathered.
    while (openStreams > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // The kill condition is asked until it first says true and never again after that.
        if (killWhen && !killedAsAsked && killWhen()) {
            kill(pid, SIGKILL);
            killedAsAsked = true;
        }
        // A condition to watch is looked at again soon; otherwise only output wakes us.
        if (poll(fds, 2, killWhen && !killedAsAsked ? 10 : 1000) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            // A read of zero or an error closes that stream and drops it from the poll set, since
            // a negative fd is ignored by poll.
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openStreams;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    // The child is reaped in every case; exitCode stays -1 unless the child exited by itself.
    waitpid(pid, &status, 0);
    if (killed) c.err += "\n[end-to-end harness: the program was killed after " + std::to_string(kGuardSeconds) + " s]\n";
    else if (killedAsAsked) c.err += "\n[end-to-end harness: the program was killed as the test asked]\n";
    else if (WIFEXITED(status)) c.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) c.err += "\n[end-to-end harness: the program died of signal " + std::to_string(WTERMSIG(status)) + "]\n";
    // An exit status of 127 also comes from a program that itself exits with 127, so the note may
    // appear for such a program too.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) c.err += "\n[end-to-end harness: could not start " + argv[0] + "]\n";
    return c;
}

}  // namespace

size_t Picture::countNear(uint32_t want, int tolerance, PixelBox box) const {
    box = clip(box, width, height);
    size_t n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (channelDistance(at(x, y), want) <= tolerance) ++n;
    return n;
}

size_t Picture::countChanged(const Picture& other, int threshold, PixelBox box) const {
    // Only same-sized pictures can be compared pixel by pixel.
    if (other.width != width || other.height != height) throw std::invalid_argument("pictures of different sizes");
    box = clip(box, width, height);
    size_t n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (channelDistance(at(x, y), other.at(x, y)) > threshold) ++n;
    return n;
}

const Picture& RunResult::shot(const std::string& name) const {
    for (const Picture& p : shots)
        if (p.name == name) return p;
    std::string there;
    for (const Picture& p : shots) there += (there.empty() ? "" : ", ") + p.name;
    // The error names the shots that exist, for example: no screenshot "a.png" (there are:
    // shop.png, b.png).
    throw std::out_of_range("no screenshot \"" + name + "\" (there are: " + (there.empty() ? "none" : there) + ")");
}

std::vector<int> taskStatuses(const rt::Value& save) {
    std::vector<int> out;
    auto record = save.get("LOCAL_DATA_TASK").asArray();
    if (!record) return out;
    // The status is the first element of each task entry, in record order.
    for (size_t i = 0; i < record->length(); ++i) out.push_back(record->getIndex(i).at(0).toInt32());
    return out;
}

EndToEnd::EndToEnd() = default;
EndToEnd::~EndToEnd() = default;

std::string EndToEnd::binary() {
    const char* env = std::getenv("MARBEK_BIN");
    // A non-empty MARBEK_BIN in the environment overrides the build-time path.
    return env && *env ? env : MARBEK_BIN;
}

void EndToEnd::seedSave(const rt::Value& value) const {
    rt::ByteArray b;
    b.writeObject(value);
    // It is written as the next run's save4.txt, so that run reads it in place of a fresh save.
    storage_.write("save4.txt", b.bytes());
}

RunResult EndToEnd::run(const std::string& script, const std::vector<std::string>& args) {
    return runWith({}, true, script, args);
}

RunResult EndToEnd::runUnder(const std::vector<std::string>& launcher, const std::string& script,
                             const std::vector<std::string>& args) {
    return runWith(launcher, true, script, args);
}

RunResult EndToEnd::runUntilKilled(const std::string& script, const std::function<bool(const std::string&)>& killWhen,
                                   const std::vector<std::string>& args) {
    return runWith({}, true, script, args, killWhen);
}

RunResult EndToEnd::runInWindow(const std::vector<std::string>& launcher, const std::string& script,
                                const std::vector<std::string>& args) {
    return runWith(launcher, false, script, args);
}

RunResult EndToEnd::runWith(const std::vector<std::string>& launcher, bool headless, const std::string& script,
                            const std::vector<std::string>& args,
                            const std::function<bool(const std::string&)>& killWhen) {
    // Each run gets its own work folder for the script and relative shots; the folder is removed
    // when runWith returns.
    TempDir work("marbek-e2e-run");
    const std::string scriptPath = work.write("run.script", script);

    std::vector<std::string> argv = launcher;
    // When running in a window, the fixed options are kept but --headless is dropped.
    for (const std::string& a : {binary(), std::string("--headless"), std::string("--storage"), storage(),
                                 std::string("--script"), scriptPath})
        if (headless || a != "--headless") argv.push_back(a);
    argv.insert(argv.end(), args.begin(), args.end());

    std::vector<std::string> pictures = shotPaths(script);
    // Each --screenshot value is appended after the script's shots, so it is listed last.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--screenshot") pictures.push_back(args[i + 1]);

    std::function<bool()> watch;
    // The lambda holds work by reference; this holds because spawn finishes before work goes out
    // of scope.
    if (killWhen) watch = [&] { return killWhen(work.path()); };
    Child child = spawn(argv, work.path(), headless, watch);
    RunResult r;
    r.exitCode = child.exitCode;
    r.out = std::move(child.out);
    r.err = std::move(child.err);

    const fs::path savePath = fs::path(storage()) / "save4.txt";
    // A missing save leaves save undefined; an undecodable one leaves it undefined and fills
    // saveError.
    if (fs::exists(savePath)) {
        std::string bytes = readText(savePath.string());
        try {
            rt::ByteArray b(std::vector<uint8_t>(bytes.begin(), bytes.end()));
            r.save = b.readObject();
        } catch (const std::exception& e) {
            r.saveError = e.what();
        }
    }

    // Artefacts: the second and later runs within one test get a prefix of their own.
    // A test may run the program from several threads at once.
    static std::mutex countMutex;
    static std::string lastTest;
    static int runsInTest = 0;
    const std::string test = currentTestName();
    int runInTest = 1;
    {
        std::lock_guard<std::mutex> lock(countMutex);
        // The count restarts at 1 whenever the test name changes, so a third run within one test
        // gets the prefix "run3-".
        runsInTest = test == lastTest ? runsInTest + 1 : 1;
        lastTest = test;
        runInTest = runsInTest;
    }
    const fs::path keep = fs::path(MARBEK_E2E_SHOTS) / test;
    // The first run of a test clears that test's folder, so only this build's pictures are kept.
    if (runInTest == 1) {
        std::error_code ec;
        fs::remove_all(keep, ec);  // no pictures left from an earlier build's run
    }
    const std::string prefix = runInTest > 1 ? "run" + std::to_string(runInTest) + "-" : "";
    for (const std::string& name : pictures) {
        fs::path p(name);
        // Relative names resolve in the work folder, where the program's working directory was.
        if (p.is_relative()) p = fs::path(work.path()) / p;
        if (!fs::exists(p)) {
            r.missingShots.push_back(name);
            continue;
        }
        try {
            r.shots.push_back(loadPicture(name, p.string()));
        } catch (const std::exception& e) {
            r.missingShots.push_back(name + " (" + e.what() + ")");
            continue;
        }
        std::error_code ec;
        fs::create_directories(keep, ec);
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '_');
        // Slashes in a name become underscores, so every copy lands directly in the test's folder.
        fs::copy_file(p, keep / (prefix + flat), fs::copy_options::overwrite_existing, ec);
    }
    return r;
}

}  // namespace marbek::testing

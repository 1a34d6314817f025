#include "Runtime.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "rt/sound/AudioEngine.h"
#include "rt/render/FontLayout.h"
#include "MediaHooks.h"
#include "rt/render/NativeViewLayer.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/core/Milestones.h"
#include "rt/core/Trace.h"
#include "rt/display/Stage.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"
#include "rt/net/Fetch.h"
#include "rt/files/File.h"
#include "rt/extension/NativeExtension.h"
#include "rt/net/NavigateToURL.h"
#include "rt/system/Device.h"
#include "rt/system/HeapReserve.h"
#include "rt/system/Keyboard.h"
#include "rt/system/KeyboardEvent.h"
#include "rt/system/Multitouch.h"
#include "rt/system/NativeApplication.h"
#include "rt/system/Workers.h"

namespace rt {

namespace {
constexpr long kHeadlessFramesWithoutScript = 60;
// How many frames in a row the window may keep its last picture while the
// pictures of a new screen decode on the workers.
constexpr int kFramesHeldForDecodes = 6;
}

class Runtime::ScriptDriver final : public ScriptHost {
public:
    explicit ScriptDriver(Runtime& runtime) : rt_(runtime) {}

    void pointerDown(double x, double y) override { pointer(Window::Pointer::Down, x, y); }
    void pointerMove(double x, double y) override { pointer(Window::Pointer::Move, x, y); }
    void pointerUp(double x, double y) override { pointer(Window::Pointer::Up, x, y); }
    void keyBack() override {
        if (!currentDevice().hasBackKey()) {
            traceLine("script: key back ignored: the " + currentDevice().name + " device has no back key");
            return;
        }
        rt_.sendKey(Keyboard::BACK, 0, true);
        rt_.sendKey(Keyboard::BACK, 0, false);
    }
    void setActive(bool active) override { rt_.focus(active); }
    bool writeShot(const std::string& path, std::string* error) override {
        return rt_.window_ ? rt_.writeWindowShot(path, error) : rt_.writeScreenshot(path, error);
    }
    void quit() override { Loop::instance().quit(0); }
    std::vector<std::string> requestsInFlight() override { return net::activeFetchUrls(); }
    void close() override {
        if (rt_.window_) rt_.window_->pushClose();
        else rt_.closed_ = true;
    }

private:
    void pointer(Window::Pointer what, double x, double y) {
        if (rt_.window_) {
            rt_.window_->pushPointer(what, x, y);
            return;
        }
        switch (what) {
            case Window::Pointer::Down: rt_.pointerDown(x, y); break;
            case Window::Pointer::Move: rt_.pointerMove(x, y); break;
            case Window::Pointer::Up: rt_.pointerUp(x, y); break;
        }
    }

    Runtime& rt_;
};

Runtime::Runtime(const RunOptions& options)
    : options_(options), metrics_(options.metrics.empty() ? nullptr : std::make_unique<RunMetrics>()) {
    Options::set(options_);
    setCurrentDevice(options_.device);
    if (!options_.storage.empty()) File::setStorageDirectory(options_.storage);
    removeTemporariesOfKilledWrites();
    if (options_.noBrowser || options_.headless) setBrowserEnabled(false);
    installMediaHooks();

    if (!options_.script.empty()) {
        try {
            scriptDriver_ = std::make_unique<ScriptDriver>(*this);
            script_ = std::make_unique<ScriptPlayer>(Script::load(options_.script), *scriptDriver_);
        } catch (const ScriptError& e) {
            throw std::runtime_error(e.what());
        }
    }

    Loop& loop = Loop::instance();
    if (options_.headless) loop.clock().useVirtual(loop.now());
    else loop.clock().useReal();

    const DeviceProfile& device = currentDevice();
    stage_ = Stage::create(device.screenWidth, device.screenHeight);
    stage_->setFullScreenSize(device.screenWidth, device.screenHeight);
    NativeViewLayer::instance().setStageSize(device.screenWidth, device.screenHeight);
    loop.setFrameRate(stage_->frameRate());
    stage_->setFrameRateListener([](double fps) { Loop::instance().setFrameRate(fps); });

    // The font system starts on a worker while the window opens.
    FontLayout::warmUpInBackground();
    if (!options_.headless) {
        std::string error;
        window_ = Window::open("Marbek", device.screenWidth, device.screenHeight, options_.zoom, &error);
        if (!window_) throw std::runtime_error(error + " (try --headless)");
        if (metrics_) metrics_->milestone("window open");
        // The device opens on a thread of its own; the record marks when the
        // engine takes it in ("sound device open").
        AudioEngine::instance().useDevice();
    } else {
        AudioEngine::instance().useSilent();
    }

    // The font system is ready before the start, rather than on the frame
    // that shows the first text.
    FontLayout::warmUp();
    if (metrics_) metrics_->milestone("fonts ready");

    hooks_.push_back(loop.addFrameHook(FramePhase::Input, [this] { frameInput(); }));
    hooks_.push_back(loop.addFrameHook(FramePhase::Timelines, [this] { stage_->advanceTimelines(); }));
    hooks_.push_back(loop.addFrameHook(FramePhase::Render, [this] { frameRender(); }));
}

Runtime::~Runtime() {
    for (FrameHookId id : hooks_) Loop::instance().removeFrameHook(id);
    stage_->setFrameRateListener(nullptr);
    // Sound and window go before the stage they served.
    AudioEngine::instance().useSilent();
    window_.reset();
}

void Runtime::frameInput() {
    if (script_ && !script_->failed()) {
        if (!script_->step(Loop::instance().now())) {
            logError("script: " + script_->error());
            failed_ = true;
            Loop::instance().quit(1);
        }
        // What the script put into the window's queue is handled now, by the
        // window's own code, as the desktop's input would be.
        if (window_) window_->pollEvents(*this);
    }
    stage_->setInputMode(Multitouch::touchEventsActive() ? Stage::InputMode::Touch : Stage::InputMode::Mouse);
    stage_->processInput();
}

void Runtime::frameRender() {
    ++frames_;
    if (!window_) return;  // headless runs draw only when a picture is asked for
    // The pages the next screens' first frames take from the heap are
    // touched now, by a worker (a headless run draws no frames to spare).
    HeapReserve::instance().afterFrame();
    if (metrics_) metrics_->renderBegin();
    // A screen just built shows pictures still to be decoded; drawing it now
    // would decode them on this thread and hold the frame. They decode on the
    // workers while the window shows its last picture a frame or two longer
    // (never more than a few), and the frame after draws the screen.
    const bool mayHold = heldForDecodes_ < kFramesHeldForDecodes;
    // A run that measures itself notes where the workers did not keep up: that
    // frame decodes what is left on this thread.
    if (!mayHold && milestonesRecorded()) markMilestone("frame drawn without waiting longer for decodes");
    const bool drawn = renderStageAndViews(mayHold);
    if (metrics_) metrics_->presentBegin();
    if (!drawn) {
        ++heldForDecodes_;
        if (metrics_) metrics_->presentEnd(0);
        return;
    }
    heldForDecodes_ = 0;
    // An unchanged frame is not shown again, unless the window lost its
    // picture; a changed one sends up only what changed. (Native views are
    // drawn over every frame while shown, and such frames are drawn whole.)
    const uint64_t uploaded = window_->uploadedPixels();
    PixelsRef f = renderer_.frame();
    if (f.data && f.width == window_->stageWidth() && f.height == window_->stageHeight()) {
        if (!renderer_.stats().skipped) window_->presentChanged(f.data, f.strideBytes, renderer_.damage());
        else if (window_->needsPresent()) window_->present(f.data, f.strideBytes);
    }
    if (metrics_) metrics_->presentEnd(window_->uploadedPixels() - uploaded);
}

bool Runtime::renderStageAndViews(bool holdForDecodes) {
    renderer_.renderStage(*stage_, stage_->stageWidth(), stage_->stageHeight(), holdForDecodes);
    if (renderer_.stats().held) return false;
    // What native sides show sits over the game, as the device's own windows would.
    NativeViewLayer::instance().drawOnto(renderer_.frameSurface(), stage_->stageWidth(), stage_->stageHeight());
    return true;
}

namespace {

// A screenshot may name a folder that does not exist yet.
bool writeShotFile(const std::string& path, PixelsRef pixels, std::string* error) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    try {
        image::writePngFile(path, pixels);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

}  // namespace

bool Runtime::writeScreenshot(const std::string& path, std::string* error) {
    renderStageAndViews();
    return writeShotFile(path, renderer_.frame(), error);
}

bool Runtime::writeWindowShot(const std::string& path, std::string* error) {
    renderStageAndViews();
    PixelsRef f = renderer_.frame();
    ArgbImage shown;
    // Through the same partial upload as every frame, so the shot shows what
    // the window holds after them: a box left behind would show.
    static const std::vector<PixelBox> unchanged;
    if (!window_->presentChanged(f.data, f.strideBytes, renderer_.stats().skipped ? unchanged : renderer_.damage(),
                                 &shown)) {
        if (error) *error = "cannot read the window's pixels back";
        return false;
    }
    return writeShotFile(path, shown.ref(), error);
}

// ---------------------------------------------------------------- running

int Runtime::run(const StartFunction& start) {
    if (start) start(stage_);
    if (metrics_) metrics_->milestone("game started");
    // The application starts in front; a window's focus changes take over from here.
    Loop::instance().post([] { NativeApplication::nativeApplication()->setActive(true); });
    const int code = window_ ? runWindow() : runHeadless();
    if (metrics_) {
        std::string error;
        if (!metrics_->write(options_.metrics, &error)) logError("metrics: " + error);
    }
    if (failed_) return 1;
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!writeScreenshot(options_.screenshot, &error)) {
            logError("screenshot: " + error);
            return 1;
        }
    }
    return code;
}

void Runtime::pumpFrame() {
    if (metrics_) metrics_->frameBegin();
    Loop::instance().pump();
    if (metrics_) metrics_->frameEnd();
}

bool Runtime::headlessDone() const {
    if (options_.frames) return frames_ >= static_cast<uint64_t>(*options_.frames);
    if (script_) return script_->done();
    return frames_ >= static_cast<uint64_t>(kHeadlessFramesWithoutScript);
}

int Runtime::runHeadless() {
    Loop& loop = Loop::instance();
    // A loop torn down by an earlier run in this process runs no frame.
    while (!loop.quitRequested() && !closed_ && !loop.stopped() && !headlessDone()) {
        // The network's answers reach the game at fixed frames while the
        // script waits for them; a transfer that outlasts the wait's limit is
        // named by the script's failure in the next frame.
        if (script_ && script_->holdingForNetwork()) net::finishTransfers(static_cast<int>(script_->realMsLeft()));
        pumpFrame();
    }
    return loop.quitRequested() ? loop.exitCode() : 0;
}

int Runtime::runWindow() {
    Loop& loop = Loop::instance();
    while (!loop.quitRequested() && !closed_ && !loop.stopped()) {
        const double wait = loop.msUntilNextFrame();
        if (wait >= 1) {
            // Sleep in the window's event queue: input wakes us, timers are not missed.
            window_->waitEvents(*this, static_cast<int>(std::min(wait, 20.0)));
            loop.runDueTimers();
            continue;
        }
        window_->pollEvents(*this);
        if (closed_) break;
        pumpFrame();
    }
    return loop.quitRequested() ? loop.exitCode() : 0;
}

// ---------------------------------------------------------------- window input

// Native views take the pointer before the stage (window and script alike).
void Runtime::pointerDown(double x, double y) {
    if (!NativeViewLayer::instance().pointerDown(x, y)) stage_->pointerDown(x, y);
}
void Runtime::pointerMove(double x, double y) {
    if (!NativeViewLayer::instance().pointerMove(x, y)) stage_->pointerMove(x, y);
}
void Runtime::pointerUp(double x, double y) {
    if (!NativeViewLayer::instance().pointerUp(x, y)) stage_->pointerUp(x, y);
}
void Runtime::wheel(double x, double y, int delta) {
    if (!NativeViewLayer::instance().covers(x, y)) stage_->wheel(x, y, delta);
}

void Runtime::sendKey(uint32_t keyCode, uint32_t charCode, bool down) {
    // The stage hears keys as the focus root; the application object too.
    const char* type = down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP;
    auto e = std::make_shared<KeyboardEvent>(type, true, true, charCode, keyCode);
    const bool stageAllows = stage_->dispatchEvent(e);
    auto app = NativeApplication::nativeApplication();
    const bool appAllows = down ? app->dispatchKeyDown(keyCode, charCode) : app->dispatchKeyUp(keyCode, charCode);
    // The back key's own action is leaving the application, unless a listener kept it.
    if (down && keyCode == Keyboard::BACK && stageAllows && appAllows) Loop::instance().quit(0);
}

void Runtime::key(uint32_t keyCode, uint32_t charCode, bool down) {
    if (keyCode == Keyboard::ESCAPE && currentDevice().hasBackKey()) keyCode = Keyboard::BACK, charCode = 0;
    sendKey(keyCode, charCode, down);
}

void Runtime::focus(bool active) {
    NativeApplication::nativeApplication()->setActive(active);
    // What the game saved on its way out is on disk before the system may
    // end a program in the background.
    if (!active) AtomicWriter::instance().flush();
}

void Runtime::removeTemporariesOfKilledWrites() {
    const std::string folder = File::applicationStorageDirectory()->nativePath();
    const auto removed = removeAbandonedTemporariesIn(folder);
    if (!removed.empty())
        trace("Removed " + std::to_string(removed.size()) + " temporary file(s) of interrupted writes from \"" + folder +
              "\"");
}
void Runtime::closeRequested() { closed_ = true; }

// ---------------------------------------------------------------- program

void endInOrder(std::unique_ptr<Runtime> runtime) {
    // No job is taken any longer; the jobs running finish, and every thread
    // the program started is joined (the writer's queue writes out what
    // waits). No job can then read what the exit's destructors destroy.
    Workers::instance().stop();
    // Everything saved is on disk before the program ends (failed writes get
    // their last try here, on this thread).
    AtomicWriter::instance().flush();
    // Sound and window close while the loop still stands.
    runtime.reset();
    // Last, the loop lets go of its tasks, timers and hooks; what is posted
    // afterwards (an answer that was under way) is dropped, never run.
    Loop::instance().stop();
}

int runProgram(const RunOptions& options, const StartFunction& start) {
    std::unique_ptr<Runtime> runtime;
    try {
        runtime = std::make_unique<Runtime>(options);
    } catch (const std::exception& e) {
        std::cerr << "marbek: " << e.what() << "\n";
        return 2;
    }
    int code = 1;
    try {
        code = runtime->run(start);
    } catch (const std::exception& e) {
        std::cerr << "marbek: the run failed: " << e.what() << "\n";
    }
    // Native sides are finalized while the program still stands, not by
    // whichever static happens to hold their last context at exit.
    shutdownNativeExtensions();
    endInOrder(std::move(runtime));
    return code;
}

int runProgram(int argc, const char* const* argv, const StartFunction& start) {
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "marbek";
    RunOptions options;
    try {
        options = RunOptions::parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << RunOptions::usage(program);
        return 0;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    NativeApplication::nativeApplication()->invoke(args, std::filesystem::current_path().string());
    return runProgram(options, start);
}

}  // namespace rt

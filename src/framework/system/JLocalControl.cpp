#include "framework/system/JLocalControl.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/utils/Functions.h"
#include "framework/system/JConfig.h"
#include "framework/system/JEvent.h"
#include "rt/core/Errors.h"
#include "rt/core/GraphRelease.h"
#include "rt/core/LoopThread.h"
#include "rt/core/Trace.h"
#include "rt/files/Amf3.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/system/TimerEvent.h"

namespace marbek {

namespace {

// The save is an anonymous object; anything else (null, a number, an array, a
// date...) cannot hold the records and counts as damage.
std::shared_ptr<rt::Object> asStore(const rt::Value& v) {
    auto o = v.as<rt::Object>();
    if (o && o->className() == "Object") return o;
    return nullptr;
}

std::string describe(const rt::Value& v) {
    if (v.isObject()) return "a value of class " + v.object()->className();
    return "the value " + v.typeOf() + " " + v.toString();
}

// The first record that reaches itself, or the empty text.
std::string loopingRecord(const rt::Object& so) {
    for (const std::string& key : so.keys())
        if (rt::reachesItself(so.get(key))) return key;
    return "";
}

// The numbered copies kept beside `path` ("<path>.bad.<n>"), by number.
std::map<long, std::filesystem::path> keptCopies(const std::string& path, const std::string& suffix) {
    namespace fs = std::filesystem;
    std::map<long, fs::path> copies;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + suffix;
    std::error_code ec;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.compare(0, prefix.size(), prefix))
            continue;
        long number = 0;
        bool digits = true;
        for (size_t i = prefix.size(); i < name.size() && digits; ++i) {
            digits = name[i] >= '0' && name[i] <= '9';
            number = number * 10 + (name[i] - '0');
        }
        if (digits) copies[number] = it->path();
    }
    return copies;
}

}  // namespace

std::string JLocalControl::savePath() { return rt::File::applicationStorageDirectory()->nativePath() + SAVE_FILENAME; }

void JLocalControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                         const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    dropStore();
    stopRetry();
    _unsaved = false;
    // Watched before the first write, which may fail already.
    std::weak_ptr<JLocalControl> weak = std::static_pointer_cast<JLocalControl>(shared_from_this());
    rt::AtomicWriter::instance().watch(savePath(), [weak](bool written, const std::string& cause) {
        if (auto me = weak.lock()) me->writeOutcome(written, cause);
    });
    _so = load(savePath());
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS) {
        // The desktop build always plays from a fresh start; the file is left
        // as it is until the first record is written.
        myTrace("清空数据");
        dropStore();
        _so = rt::Object::make();
    }
}

JLocalControl::~JLocalControl() {
    stopRetry();
    dropStore();
}

void JLocalControl::deleteMe() {
    stopRetry();
    dropStore();
    JAbsControl::deleteMe();
}

void JLocalControl::writeOutcome(bool written, const std::string& cause) {
    // Only a change is news: a store made while a run of failures goes on
    // never heard it begin, and is not told it ended.
    if (written != _unsaved) return;
    _unsaved = !written;
    if (_unsaved) {
        if (!_retry) {
            _retry = rt::Timer::make(RETRY_MS);
            std::weak_ptr<JLocalControl> weak = std::static_pointer_cast<JLocalControl>(shared_from_this());
            _retry->addEventListener(rt::TimerEvent::TIMER, rt::fn([weak](const rt::Value&) {
                                         if (auto me = weak.lock()) me->retrySave();
                                     }));
        }
        _retry->start();
        dispatcherJEvent(JEvent::SAVE_FAILED, rt::Value(cause));
    } else {
        stopRetry();
        dispatcherJEvent(JEvent::SAVE_WRITTEN);
    }
}

void JLocalControl::retrySave() {
    // The store as it stands now: newer than the bytes that failed.
    if (_so && _unsaved) write(savePath(), _so);
}

void JLocalControl::stopRetry() {
    if (_retry) _retry->stop();
}

void JLocalControl::dropStore() {
    if (_so) rt::releaseGraph(rt::Value(std::move(_so)));
    _so.reset();
}

std::shared_ptr<rt::Object> JLocalControl::load(const std::string& path) {
    // A store made again in the same run reads what the last one wrote.
    rt::AtomicWriter::instance().settle(path);
    if (rt::File(path).exists()) {
        // The file is read straight into the array the store is decoded
        // from; a damaged one is kept aside from the same bytes.
        rt::ByteArray data;
        const rt::ByteBuffer& bytes = data.bytes();
        bool read = false;
        std::string problem;
        std::shared_ptr<rt::Object> so;
        try {
            data.mutableBytes() = rt::readWholeFile(path);
            read = true;
            rt::Value stored = data.readObject();
            so = asStore(stored);
            if (!so) {
                problem = "it holds " + describe(stored) + " instead of an object";
                // What is refused may reach itself too.
                rt::releaseGraph(std::move(stored));
            }
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (so) {
            // The game's next write would replace the file, and with it the
            // record the game cannot read: the file is copied first.
            const std::string looping = loopingRecord(*so);
            if (!looping.empty()) {
                try {
                    keepAside(path, &bytes, "its record \"" + looping + "\" refers to itself",
                              "the game reads that record as empty");
                } catch (...) {
                    rt::releaseGraph(rt::Value(std::move(so)));
                    throw;
                }
                // The copy holds them now, as it holds a damaged file: the
                // store lets go of every such record, so that its next write
                // leaves a save that reads cleanly and no later start keeps
                // the same records aside again.
                for (const std::string& key : so->keys()) {
                    rt::Value record = so->get(key);
                    if (!rt::reachesItself(record)) continue;
                    so->deleteProperty(key);
                    rt::releaseGraph(std::move(record));
                }
            }
            return so;
        }
        keepAside(path, read ? &bytes : nullptr, problem, "the game starts with an empty save");
    }
    // First run, or the damaged file is kept aside.
    auto so = rt::Object::make();
    write(path, so);
    return so;
}

void JLocalControl::keepAside(const std::string& path, const rt::ByteBuffer* bytes, const std::string& problem,
                              const std::string& outcome) {
    auto copies = keptCopies(path, DAMAGED_SUFFIX);
    const long number = copies.empty() ? 1 : copies.rbegin()->first + 1;
    const std::string aside = path + DAMAGED_SUFFIX + std::to_string(number);
    try {
        if (bytes) {
            // Copied: the file itself stays until a whole new save replaces it.
            rt::replaceFileAtomically(aside, bytes->data(), bytes->size());
        } else if (std::rename(path.c_str(), aside.c_str()) != 0) {
            // Not even readable (a folder, no permission): moved out of the way.
            throw rt::IOError(std::strerror(errno));
        }
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        rt::logError("Save file \"" + path + "\" is damaged (" + problem + ") and cannot be kept aside as \"" +
                     aside + "\": " + reason + "; it is left untouched");
        throw rt::IOError("Error #2038: File I/O Error: cannot keep the damaged save \"" + path + "\" aside: " + reason,
                          2038);
    }
    // The newest few copies stay; older ones make room.
    std::string dropped;
    for (const auto& [n, copy] : copies) {
        if (n > number - KEPT_COPIES) break;
        std::error_code ec;
        std::filesystem::remove_all(copy, ec);
        if (!ec) dropped += (dropped.empty() ? "" : ", ") + ("\"" + copy.string() + "\"");
    }
    if (!dropped.empty())
        dropped = " (the newest " + std::to_string(KEPT_COPIES) + " copies are kept; removed " + dropped + ")";
    rt::logError("Save file \"" + path + "\" is damaged (" + problem + "); kept as \"" + aside + "\", " + outcome +
                 dropped);
}

void JLocalControl::write(const std::string& path, const std::shared_ptr<rt::Object>& so) {
    // Encoded here, on the game's thread, so that the file holds the store as
    // it stands now; the disk work happens on the writer's thread.
    std::vector<uint8_t> bytes;
    rt::amf3::write(rt::Value(so), bytes);
    rt::AtomicWriter::instance().write(path, std::move(bytes));
}

rt::Value JLocalControl::getData(const std::string& t_id) const {
    RT_LOOP_ONLY("JLocalControl::getData");
    if (!_so) return rt::Value::null();
    const rt::Value stored = _so->get(t_id);
    if (!stored.toBoolean()) return rt::Value::null();
    // The game's records are trees. A record that reaches itself can only come
    // from a damaged save; its copy would never be freed by the code that
    // reads it, so it reads as absent (the store's start already kept such a
    // save aside and let go of its looping records).
    if (rt::reachesItself(stored)) {
        rt::logError("Save record \"" + t_id + "\" refers to itself; it is read as empty");
        return rt::Value::null();
    }
    return Functions::deepClone(stored);
}

rt::Value JLocalControl::soData() const {
    if (!_so) return rt::Value::null();
    if (rt::reachesItself(rt::Value(_so))) {
        rt::logError("The save refers to itself; no copy of it is made");
        return rt::Value::null();
    }
    return Functions::deepClone(rt::Value(_so));
}

void JLocalControl::pushData(const std::string& t_id, const rt::Value& t_value) { setSoData(t_id, t_value); }

void JLocalControl::setSoData(const std::string& label, const rt::Value& value) {
    RT_LOOP_ONLY("JLocalControl::setSoData");
    // Only a store whose init failed has no object; writing to it fails the
    // way writing to a null reference does.
    if (!_so) throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    rt::Value previous = _so->get(label);
    _so->set(label, value);
    // The record replaced may reach itself; what of it the game no longer
    // holds (the new record among it) would never be freed otherwise.
    if (previous.isObject()) rt::releaseGraph(std::move(previous));
    write(savePath(), _so);
}

}  // namespace marbek

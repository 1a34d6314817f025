#include "framework/system/JLocalControl.h"

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <exception>

#include "framework/utils/Functions.h"
#include "framework/system/JConfig.h"
#include "rt/core/Errors.h"
#include "rt/core/GraphRelease.h"
#include "rt/core/LoopThread.h"
#include "rt/core/Trace.h"
#include "rt/io/AtomicFile.h"
#include "rt/io/AtomicWriter.h"
#include "rt/io/ByteArray.h"
#include "rt/io/File.h"

namespace marbek {

// A key class of the save store's own, like the system manager's and the bus's;
// the store is a registry controller rather than a keyed singleton, so nothing
// makes one.
class JInwardClass {};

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

}  // namespace

std::string JLocalControl::savePath() { return rt::File::applicationStorageDirectory()->nativePath() + SAVE_FILENAME; }

void JLocalControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                         const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    dropStore();
    _so = load(savePath());
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS) {
        // The desktop build always plays from a fresh start; the file is left
        // as it is until the first record is written.
        myTrace("清空数据");
        dropStore();
        _so = rt::Object::make();
    }
}

JLocalControl::~JLocalControl() { dropStore(); }

void JLocalControl::deleteMe() {
    dropStore();
    JAbsControl::deleteMe();
}

void JLocalControl::dropStore() {
    if (_so) rt::releaseGraph(rt::Value(std::move(_so)));
    _so.reset();
}

std::shared_ptr<rt::Object> JLocalControl::load(const std::string& path) {
    // A store made again in the same run reads what the last one wrote.
    rt::AtomicWriter::instance().settle(path);
    if (rt::File(path).exists()) {
        std::string problem;
        try {
            rt::ByteArray bytes(rt::readWholeFile(path));
            rt::Value stored = bytes.readObject();
            if (auto so = asStore(stored)) return so;
            problem = "it holds " + describe(stored) + " instead of an object";
            // What is refused may reach itself too.
            rt::releaseGraph(std::move(stored));
        } catch (const std::exception& e) {
            problem = e.what();
        }
        moveAside(path, problem);
    }
    // First run, or the damaged file is now out of the way.
    auto so = rt::Object::make();
    write(path, so);
    return so;
}

void JLocalControl::moveAside(const std::string& path, const std::string& problem) {
    const std::string aside = path + DAMAGED_SUFFIX;
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        rt::logError("Save file \"" + path + "\" is damaged (" + problem + ") and cannot be moved aside to \"" +
                     aside + "\": " + reason + "; it is left untouched");
        throw rt::IOError("Error #2038: File I/O Error: cannot move the damaged save \"" + path + "\" aside: " + reason,
                          2038);
    }
    rt::logError("Save file \"" + path + "\" is damaged (" + problem + "); kept as \"" + aside +
                 "\", the game starts with an empty save");
}

void JLocalControl::write(const std::string& path, const std::shared_ptr<rt::Object>& so) {
    // Encoded here, on the game's thread, so that the file holds the store as
    // it stands now; the disk work happens on the writer's thread.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(so));
    rt::AtomicWriter::instance().write(path, std::move(bytes.mutableBytes()));
}

rt::Value JLocalControl::getData(const std::string& t_id) const {
    RT_LOOP_ONLY("JLocalControl::getData");
    if (!_so) return rt::Value::null();
    const rt::Value stored = _so->get(t_id);
    if (!stored.toBoolean()) return rt::Value::null();
    // The game's records are trees. A record that reaches itself can only come
    // from a damaged save; its copy would never be freed by the code that
    // reads it, so it reads as absent. The save itself keeps it untouched.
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

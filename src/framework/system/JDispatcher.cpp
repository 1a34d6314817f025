/*
 * Keeps the game's single bus, made lazily by getInstance with a key only this source can build.
 * Every public method forwards to one runtime EventDispatcher, which init creates.
 */
#include "framework/system/JDispatcher.h"

#include "framework/system/JEvent.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

namespace {

// A fresh start of the system has a new bus, without listeners.
const rt::ResetStatic resetsBus{&JDispatcher::reset};

}  // namespace

// An empty key type that is complete only here, so outside code cannot make one to pass to the
// constructor.
class JMarbekClass {};

std::shared_ptr<JDispatcher> JDispatcher::_instance;

JDispatcher::JDispatcher(const JMarbekClass* cl) {
    if (!cl) throw rt::Error("NO!" + getClassName());
    init();
}

std::shared_ptr<JDispatcher> JDispatcher::getInstance() {
    if (!_instance) {
        const JMarbekClass key;
        _instance = std::make_shared<JDispatcher>(&key);
    }
    return _instance;
}

void JDispatcher::init() { _dispatcher = std::make_shared<rt::EventDispatcher>(); }

void JDispatcher::addEvent(const std::string& type, const rt::FunctionPtr& fun) {
    _dispatcher->addEventListener(type, fun, false, 0, false);
}

void JDispatcher::removeEvent(const std::string& type, const rt::FunctionPtr& fun) {
    _dispatcher->removeEventListener(type, fun, false);
}

// Static, and checks _instance instead of calling getInstance, so leaving never creates a bus.
void JDispatcher::leave(const std::weak_ptr<const void>& owner) {
    if (_instance) _instance->_dispatcher->removeListenersOwnedBy(owner);
}

void JDispatcher::dispatcherEvent(const std::string& type, const rt::Value& obj) {
    // Each dispatch wraps its payload in a new JEvent.
    auto e = std::make_shared<JEvent>(type);
    e->object = obj;
    _dispatcher->dispatchEvent(e);
}

}  // namespace marbek

#pragma once
// The game's one event bus. Controllers and screens tell each other about
// state changes through it without holding references to each other.
//
// Delivery (the runtime dispatcher's rules): synchronous, in order of
// subscription; subscribing the same function to the same type again is
// ignored; a listener may unsubscribe itself during a delivery and the others
// are still called once each; one added during a delivery first hears the next.
#include <memory>
#include <string>

#include "framework/system/JAbstractClass.h"
#include "rt/core/EventDispatcher.h"

namespace marbek {

// Key that only the bus's own source can make, so that only getInstance()
// constructs the bus.
class JMarbekClass;

class JDispatcher : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.event", JDispatcher)

public:
    // Refuses a null key with the error "NO!" + getClassName().
    explicit JDispatcher(const JMarbekClass* cl);

    static std::shared_ptr<JDispatcher> getInstance();
    // Drops the bus and every listener on it; the next getInstance() makes a
    // new one (a fresh start; every reset of the loop does it).
    static void reset() { _instance = nullptr; }

    // Listeners are called with the JEvent as their one argument and are held
    // until removed. A bound method (RT_METHOD / rt::method) whose object has
    // died is not called and is dropped at the next delivery of its type; a
    // lambda that captures its owner weakly does the same once given that
    // owner (rt::Function::setOwner). A plain lambda stays until removed.
    void addEvent(const std::string& type, const rt::FunctionPtr& fun);
    void removeEvent(const std::string& type, const rt::FunctionPtr& fun);
    void dispatcherEvent(const std::string& type, const rt::Value& obj = rt::Value::null());

    // Removes every listener that belongs to `owner` (its bound methods and
    // owned lambdas), whatever their types: how an object leaves the bus for
    // good (JAbsControl::deleteMe calls it). Does nothing when there is no bus.
    static void leave(const std::weak_ptr<const void>& owner);

private:
    void init();
    std::shared_ptr<rt::EventDispatcher> _dispatcher;
    static std::shared_ptr<JDispatcher> _instance;
};

}  // namespace marbek

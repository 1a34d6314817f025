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

#include "framework/JAbstractClass.h"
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

    // Listeners are called with the JEvent as their one argument and are held
    // strongly until removed (a bound method still lives only as long as its object).
    void addEvent(const std::string& type, const rt::FunctionPtr& fun);
    void removeEvent(const std::string& type, const rt::FunctionPtr& fun);
    void dispatcherEvent(const std::string& type, const rt::Value& obj = rt::Value::null());

private:
    void init();
    std::shared_ptr<rt::EventDispatcher> _dispatcher;
    static std::shared_ptr<JDispatcher> _instance;
};

}  // namespace marbek

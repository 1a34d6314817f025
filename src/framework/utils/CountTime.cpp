#include "framework/utils/CountTime.h"

#include <memory>

#include "rt/system/Timer.h"
#include "rt/system/TimerEvent.h"

namespace marbek {

CountTime::CountTime(double time, const rt::FunctionPtr& func, const rt::Value& parameter) {
    auto timer = rt::Timer::make(time, 1);
    // The listener removes itself from its timer, so it needs its own identity;
    // it holds that identity weakly to stay out of a reference cycle.
    auto self = std::make_shared<std::weak_ptr<rt::Function>>();
    std::weak_ptr<rt::Timer> weakTimer = timer;
    rt::Value callee = func ? rt::Value(func) : rt::Value::null();
    auto listener = rt::fn([weakTimer, self, callee, parameter] {
        if (auto t = weakTimer.lock()) {
            t->stop();
            if (auto me = self->lock()) t->removeEventListener(rt::TimerEvent::TIMER_COMPLETE, me);
        }
        // Last, so that a function starting a new CountTime gets a fresh timer.
        if (!callee.isNullish()) rt::applyParams(callee, parameter);
    });
    *self = listener;
    timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, listener);
    timer->start();
}

}  // namespace marbek

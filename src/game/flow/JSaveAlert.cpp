#include "game/flow/JSaveAlert.h"

#include "bridges/common/CommonANE.h"
#include "framework/data/JLanguageDatas.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"

namespace marbek {

namespace {

void show(const char* t_message) {
    auto msg = JLanguageDatas::getMessage(t_message);
    CommonANE::getInstance()->alert(msg->getIndex(0), msg->getIndex(1), msg->getIndex(2), nullptr, nullptr);
}

}  // namespace

void JSaveAlert::listen() {
    // Plain functions: they stay on the bus for the run (a fresh start makes
    // a new bus), and nothing else holds them.
    auto bus = JDispatcher::getInstance();
    bus->addEvent(JEvent::SAVE_FAILED, rt::fn([](const rt::Value&) { show(JLanguageDatas::MESSAGE_6); }));
    bus->addEvent(JEvent::SAVE_WRITTEN, rt::fn([](const rt::Value&) { show(JLanguageDatas::MESSAGE_7); }));
}

}  // namespace marbek

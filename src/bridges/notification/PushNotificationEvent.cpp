/*
 * Gives PushNotificationEvent its copy and its script access. clone carries all four payload
 * fields to the new event. getBuiltin serves those fields by name and passes any other name to
 * rt::Event.
 */
#include "bridges/notification/PushNotificationEvent.h"

namespace marbek {

std::shared_ptr<rt::Event> PushNotificationEvent::clone() const {
    auto e = std::make_shared<PushNotificationEvent>(type(), bubbles(), cancelable());
    e->token = token;
    e->errorCode = errorCode;
    e->errorMessage = errorMessage;
    e->parameters = parameters;
    return e;
}

bool PushNotificationEvent::getBuiltin(std::string_view name, rt::Value& out) const {
    if (name == "token") out = token;
    else if (name == "errorCode") out = errorCode;
    else if (name == "errorMessage") out = errorMessage;
    else if (name == "parameters") out = parameters;
    else return rt::Event::getBuiltin(name, out);
    return true;
}

}  // namespace marbek

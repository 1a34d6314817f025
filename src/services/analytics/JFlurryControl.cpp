/*
 * Starts the analytics session once at start-up and forwards named events to the analytics
 * bridge's shared instance. The desktop is skipped, and extension errors only reach standard
 * error.
 */
#include "services/analytics/JFlurryControl.h"

#include <exception>

#include "bridges/flurry/Flurry.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/utils/SecretText.h"
#include "rt/core/Trace.h"
#include "services/ServiceSettings.h"

namespace marbek {

// The control manager's accessor for this controller, defined beside the controller.
std::shared_ptr<JFlurryControl> JControlManager::FlurryControl() { return getObject<JFlurryControl>(); }

void JFlurryControl::initFlurry() {
    // The desktop build has no analytics service to talk to.
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS) return;
    try {
        auto flurry = Flurry::getInstance();
        // The agent version is traced before the support check, so it appears even where no
        // session starts.
        myTrace("Flurry", flurry->flurryAgentVersion());
        if (!flurry->isSupported()) {
            myTrace("Flurry不能使用");
            return;
        }
        // Only a masked form of the application key goes into the trace.
        myTrace("Flurry可以使用", maskSecret(ServiceSettings::FLURRY_APP_KEY));
        flurry->startSession(ServiceSettings::FLURRY_APP_KEY);
    } catch (const std::exception& e) {
        // Analytics is never worth stopping the start of the game for.
        rt::logError(std::string("Event analytics not started, going on without it: ") + e.what());
    }
}

void JFlurryControl::logEvent(const std::string& t_eventType, const rt::Value& t_obj) {
    Flurry::getInstance()->logEvent(t_eventType, t_obj);
}

}  // namespace marbek

/*
 * Sends one screen view per start through the web analytics bridge. It skips the desktop and
 * unsupported devices, and reports bridge errors without stopping start-up.
 */
#include "services/analytics/JGAnalyticsControl.h"

#include <exception>
#include <string>

#include "bridges/analytics/GATracker.h"
#include "bridges/analytics/GAnalytics.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/data/JGameConfig.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JGAnalyticsControl> JControlManager::GAnalyticsControl() { return getObject<JGAnalyticsControl>(); }

void JGAnalyticsControl::initGAnalytics() {
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS) return;
    if (!GAnalytics::isSupported()) return;
    // With a game id of 7, the tracker is named "7" and the screen view is "GameID:7".
    const std::string gameId = std::to_string(JGameConfig::GAME_ID());
    // The support check sits outside the try, so only creation and the hit are caught.
    try {
        GAnalytics::create(JGameConfig::FLURRY_ID());
        GAnalytics::analytics()->getTracker(gameId)->trackScreenView("GameID:" + gameId, nullptr);
    } catch (const std::exception& e) {
        rt::logError(std::string("Web analytics not started, going on without it: ") + e.what());
    }
}

}  // namespace marbek

/*
 * Shows a one-button system alert through the shared ad manager's extension context, discarding
 * the call's result.
 */
#include "services/admob/JShowWarning.h"

#include "bridges/common/BridgeCall.h"
#include "services/admob/AdMobManager.h"

namespace marbek {

void JShowWarning::SmartAppBanners(const std::string& t_title, const std::string& t_message, const std::string& t_yes) {
    rt::Value ignored;
    callContext(AdMobManager::manager()->ctx(), "JShowWarning", "showWaing", {t_title, t_message, t_yes}, ignored);
}

}  // namespace marbek

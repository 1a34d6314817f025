#include "services/admob/JShowWarning.h"

#include "services/admob/AdMobManager.h"

namespace marbek {

void JShowWarning::SmartAppBanners(const std::string& t_title, const std::string& t_message, const std::string& t_yes) {
    if (auto ctx = AdMobManager::manager()->ctx()) ctx->call("showWaing", {t_title, t_message, t_yes});
}

}  // namespace marbek

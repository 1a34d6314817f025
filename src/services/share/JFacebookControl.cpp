/*
 * Registers the Facebook controller with the control manager and shares a picture, link and text
 * through the common compose-sheet helper, writing a trace line first when the platform reports
 * the sheet as unsupported.
 */
#include "services/share/JFacebookControl.h"

#include "bridges/social/SocialServiceType.h"
#include "bridges/social/SocialUI.h"
#include "framework/system/JControlManager.h"
#include "services/share/SocialShare.h"

namespace marbek {

std::shared_ptr<JFacebookControl> JControlManager::FacebookControl() { return getObject<JFacebookControl>(); }

void JFacebookControl::sendImageToFacebook(const std::shared_ptr<rt::BitmapData>& t_bmd, const std::string& t_url,
                                           const std::string& t_message) {
    // Unsupported, the sheet is still made: the bridge then shows nothing.
    if (!SocialUI::isSupported()) myTrace("不支持");
    shareOnSocialSheet(SocialServiceType::FACEBOOK, t_bmd, t_url, t_message);
}

}  // namespace marbek

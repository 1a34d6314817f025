/*
 * Builds and launches a new compose sheet on each call; the sheet is a local, so nothing here
 * holds it after launch returns.
 */
#include "services/share/SocialShare.h"

#include "bridges/social/SocialUI.h"

namespace marbek {

void shareOnSocialSheet(const std::string& serviceType, const std::shared_ptr<rt::BitmapData>& t_bmd,
                        const std::string& t_url, const std::string& t_message) {
    auto sheet = SocialUI::make(serviceType);
    sheet->addImage(t_bmd);
    sheet->addURL(t_url);
    sheet->setMessage(t_message);
    sheet->launch();
}

}  // namespace marbek

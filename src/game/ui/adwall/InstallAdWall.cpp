/*
 * Fills two hooks of JCampaignControl: one opens the game's ad wall screen, and one gives the
 * close-button picture.
 */
#include "game/ui/adwall/InstallAdWall.h"

#include "game/embedded/Btn_Close_png.h"
#include "game/ui/adwall/JUI_ADView.h"
#include "services/campaign/JCampaignControl.h"

namespace marbek {

void installAdWall() {
    JCampaignControl::openAdWall = [](const std::shared_ptr<JDataManager>& t_data,
                                      const std::shared_ptr<JViewManager>& t_view,
                                      const std::shared_ptr<JControlManager>& t_ctrl) {
        // The update list holds the wall while it is open.
        openScreen<JUI_ADView>(t_data, t_view, t_ctrl, JUI_ADView::AD_VIEW);
    };
    // Each call returns the result of Btn_Close_png::make cast to a Bitmap.
    JCampaignControl::closeButtonPicture = [] { return std::static_pointer_cast<rt::Bitmap>(Btn_Close_png::make()); };
}

}  // namespace marbek

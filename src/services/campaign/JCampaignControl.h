#pragma once
// Cross-promotion campaigns. When play begins, initCampaign() fetches the
// campaign list from the promotion server (unless the campaign switch is off
// or the store is reviewing the game); when it arrives, the ad wall opens
// with campaigns 1 and up, and campaign 0 becomes a picture banner at the
// bottom of the screen layer with a close button. A release on the banner
// pings the banner counter and opens the campaign's link; a release on its
// close button takes the banner away for the rest of the run.
//
// The ad wall is a screen of the game, which sits above this layer: the game
// installs openAdWall. Without it only the banner is built.
//
// Beyond the plain protocol:
//  - a list that cannot be read is reported on standard error: no wall, no banner;
//  - a list without campaign 0 gets no banner (one trace line); the wall still opens;
//  - a link that is not http or https is never opened nor counted (reported on
//    standard error).
#include <functional>
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Sprite.h"

namespace marbek {

class JCampaignControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JCampaignControl)

public:
    // Opens the ad wall with the campaign controller's three managers. The
    // game installs it (its wall reads MAX_ADS, getADById and BTN_CLOSE).
    using AdWallOpener = std::function<void(const std::shared_ptr<JDataManager>&, const std::shared_ptr<JViewManager>&,
                                            const std::shared_ptr<JControlManager>&)>;
    static AdWallOpener openAdWall;

    // Makes a new bitmap of the close-button picture; installed by the game,
    // which carries the picture. Without it BTN_CLOSE() draws a plain one.
    static std::function<std::shared_ptr<rt::Bitmap>()> closeButtonPicture;
    // A fresh close-button bitmap: the banner's and the ad wall's full view's.
    static std::shared_ptr<rt::Bitmap> BTN_CLOSE();
    // The close button of the banner and of the ad wall's full view: a
    // sprite named "btn_close" at CLOSE_X, CLOSE_Y of its 640-wide parent,
    // holding the picture smoothed to CLOSE_SIZE square. Its owner hears the
    // release and closes by the target's name.
    static std::shared_ptr<rt::Sprite> closeButton();

    // The banner's place and its close button's, in the 640 x 960 design frame.
    static constexpr double BANNER_Y = 960;
    static constexpr double CLOSE_X = 580;
    static constexpr double CLOSE_Y = 10;
    static constexpr double CLOSE_SIZE = 50;

    // Requests the campaign list when the switch is on and review mode off.
    virtual void initCampaign();
    // The campaign record of that id, or null.
    virtual std::shared_ptr<rt::Object> getADById(int t_id);
    // The highest campaign index (records minus one, at most MOST_CAMPAIGNS);
    // -1 before the list is parsed.
    virtual int MAX_ADS() const;

    // The most campaigns the wall shows: a longer list is cut there (one line
    // on standard error), so that a hostile list cannot start thousands of
    // picture downloads.
    static constexpr int MOST_CAMPAIGNS = 20;

    // Whether a campaign's picture address may be fetched. The address comes
    // from the remote list: only an http or https address is; any other
    // scheme, and any relative or local path, is refused with one line on
    // standard error (`what` names the campaign), so nothing is read.
    static bool isPictureAddress(const std::string& url, const std::string& what);

private:
    struct Banner;

    virtual void xmlOnComplete();
    virtual void xmlOnError();
    void showBanner(const std::shared_ptr<Banner>& banner);
    void touchEvent_Brgin(const std::shared_ptr<Banner>& banner, const rt::Value& evt);
};

}  // namespace marbek

/*
 * Fetches the campaign list, opens the game's ad wall through a hook and builds the campaign 0
 * banner once its picture loads. Control runs from initCampaign to xmlOnComplete, then the
 * picture's completion, then showBanner, and the banner's release listener calls touchEvent_Brgin.
 * Each stage holds the controller weakly, and a shared Banner record carries the link between
 * stages.
 */
#include "services/campaign/JCampaignControl.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/data/JCampaignDatas.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/data/JURLDatas.h"
#include "framework/loading/File.h"
#include "rt/core/Event.h"
#include "rt/core/Trace.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/display/TouchEvent.h"
#include "rt/net/NavigateToURL.h"
#include "rt/system/ResetStatic.h"
#include "services/ServiceSettings.h"
#include "services/ad/JADDatas.h"
#include "services/analytics/JStatisticsControl.h"

namespace marbek {

// Both hooks start empty. Without openAdWall no wall opens, and without closeButtonPicture
// BTN_CLOSE draws its own picture.
JCampaignControl::AdWallOpener JCampaignControl::openAdWall;
std::function<std::shared_ptr<rt::Bitmap>()> JCampaignControl::closeButtonPicture;

namespace {

// A fresh start of the system has the game's hooks uninstalled, until the game installs them again.
const rt::ResetStatic resetsHooks{[] {
    JCampaignControl::openAdWall = nullptr;
    JCampaignControl::closeButtonPicture = nullptr;
}};

}  // namespace

std::shared_ptr<JCampaignControl> JControlManager::CampaignControl() { return getObject<JCampaignControl>(); }

// What the completion handlers of one banner share: its link, its clip and
// its picture loader. The clip's release listener holds it; it holds the clip
// and the loader only weakly (the screen layer and the loading set hold them),
// so a closed banner takes its listener and this holder with it.
struct JCampaignControl::Banner {
    std::string url;
    std::weak_ptr<rt::MovieClip> mc;
    std::weak_ptr<File> file;
};

namespace {

// A plain close button for runs without the game's picture: a dark disc with
// a white cross, drawn once.
rt::BitmapDataPtr drawnCloseButton() {
    // The static local draws the pixels on the first call only, and every later call returns the
    // same bitmap data.
    static rt::BitmapDataPtr pixels = [] {
        constexpr int n = 64;
        auto bd = rt::BitmapData::make(n, n, true, 0);
        // For n = 64 the centre c is 31.5, so pixel (0, 0) lies 44.5 away, beyond radius 32, and
        // stays transparent.
        const double c = (n - 1) / 2.0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const double dx = x - c, dy = y - c;
                if (std::hypot(dx, dy) > n / 2.0) continue;
                // The cross takes pixels whose horizontal and vertical offsets differ by under 4,
                // within 17.92 (0.28 x 64) horizontally. For example, (31, 31) gives dx = dy =
                // -0.5 and is white.
                const bool cross = std::abs(std::abs(dx) - std::abs(dy)) < 4 && std::abs(dx) < n * 0.28;
                bd->setPixel32(x, y, cross ? 0xFFFFFFFFu : 0xE0333333u);
            }
        }
        return bd;
    }();
    return pixels;
}

}  // namespace

std::shared_ptr<rt::Bitmap> JCampaignControl::BTN_CLOSE() {
    // A hook that returns null also falls back to the drawn picture.
    if (closeButtonPicture) {
        if (auto picture = closeButtonPicture()) return picture;
    }
    return rt::Bitmap::make(drawnCloseButton());
}

std::shared_ptr<rt::Sprite> JCampaignControl::closeButton() {
    auto picture = BTN_CLOSE();
    picture->setSmoothing(true);
    picture->setWidth(CLOSE_SIZE);
    picture->setHeight(CLOSE_SIZE);
    auto button = rt::Sprite::make();
    // Close handlers recognise the button only by this name, so renaming it stops closing.
    button->setName("btn_close");
    button->setX(CLOSE_X);
    button->setY(CLOSE_Y);
    button->addChild(picture);
    return button;
}

void JCampaignControl::initCampaign() {
    // With the switch off or in review mode nothing is requested: no wall and no banner.
    if (!JADDatas::AD_PUSH()) return;
    if (JADDatas::REVIEWMODE()) return;
    std::string url = JURLDatas::URL_XML_CAMPAIGN;
    // On Android the list is read from "android/" under the campaign address.
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_ANDROID) url += "android/";
    _crtl->LoadControl()->loadXML(rt::asciiLower(JEmbedClassPbjData::TYPE_CAMPAIGN),
                                  RT_METHOD(JCampaignControl, xmlOnComplete), RT_METHOD(JCampaignControl, xmlOnError),
                                  url);
}

std::shared_ptr<rt::Object> JCampaignControl::getADById(int t_id) { return JCampaignDatas::getCampaignById(t_id); }

// For example, 30 records give CAMPAIGN_MAX_NUM 29 and MAX_ADS 20, so ids 0 to 20 are shown.
int JCampaignControl::MAX_ADS() const { return std::min(JCampaignDatas::CAMPAIGN_MAX_NUM, MOST_CAMPAIGNS); }

bool JCampaignControl::isPictureAddress(const std::string& url, const std::string& what) {
    if (ServiceSettings::isWebLink(url)) return true;
    rt::logError(what + ": picture address is not an http or https address, not loaded: " + url);
    return false;
}

void JCampaignControl::xmlOnComplete() {
    // The lookup parses the list, so that MAX_ADS is current when the wall reads it.
    try {
        // The result is discarded; the call only forces the parse, and a parse error ends both
        // wall and banner.
        JCampaignDatas::getCampaignById(1);
    } catch (const std::exception& e) {
        rt::logError(std::string("Campaign list from the promotion server cannot be read, no campaigns this run: ") +
                     e.what());
        return;
    }
    // For example, CAMPAIGN_MAX_NUM 29 logs "30 campaigns; the wall shows the first 21 (ids 0 to
    // 20)".
    if (JCampaignDatas::CAMPAIGN_MAX_NUM > MOST_CAMPAIGNS)
        rt::logError("Campaign list has " + std::to_string(JCampaignDatas::CAMPAIGN_MAX_NUM + 1) + " campaigns; the wall shows the first " +
                     std::to_string(MOST_CAMPAIGNS + 1) + " (ids 0 to " + std::to_string(MOST_CAMPAIGNS) + ")");
    // The wall opens before campaign 0 is looked up, so a list without it still gets its wall.
    if (openAdWall) openAdWall(_data.get(), _view.get(), _crtl.get());

    auto campaign = getADById(0);
    if (!campaign) {
        rt::trace("Campaign list has no campaign 0: no banner");
        return;
    }
    auto banner = std::make_shared<Banner>();
    banner->url = campaign->get("touchUrl").toString();
    auto mc = rt::MovieClip::make();
    mc->setName("sbtn_" + campaign->get("id").toString());
    mc->setX(0);
    mc->setY(BANNER_Y);
    const std::string imageUrl = campaign->get("imageUrl").toString();
    // A refused address ends here: the clip is never shown and no download starts.
    if (!isPictureAddress(imageUrl, "Campaign banner")) return;
    auto file = File::make();
    banner->file = file;
    // The clip waits in the completion handler until its picture is there.
    std::weak_ptr<JCampaignControl> weak = std::static_pointer_cast<JCampaignControl>(shared_from_this());
    // The handler holds the clip strongly until the picture arrives, then hands it to the record,
    // which holds it only weakly.
    file->onComplete = rt::fn([weak, banner, mc] {
        banner->mc = mc;
        if (auto self = weak.lock()) self->showBanner(banner);
    });
    file->load(imageUrl);
}

void JCampaignControl::showBanner(const std::shared_ptr<Banner>& banner) {
    // If the loader or clip is already gone, nothing is shown.
    auto mc = banner->mc.lock();
    auto file = banner->file.lock();
    if (!mc || !file) return;
    if (auto picture = file->bitmap()) mc->addChild(picture);
    // The screen layer becomes the clip's strong owner, keeping the clip, its listener and the
    // Banner record alive.
    _crtl->CtnControl()->uiLayer()->addChild(mc);

    const char* release = _crtl->SystemContorl()->releaseEvent();
    std::weak_ptr<JCampaignControl> weak = std::static_pointer_cast<JCampaignControl>(shared_from_this());
    mc->addEventListener(release, rt::fn([weak, banner](const rt::Value& evt) {
        if (auto self = weak.lock()) self->touchEvent_Brgin(banner, evt);
    }));

    // Added last, the close button sits above the picture, and its releases reach the clip's
    // listener, which checks the target's name.
    mc->addChild(closeButton());
}

void JCampaignControl::touchEvent_Brgin(const std::shared_ptr<Banner>& banner, const rt::Value& evt) {
    auto event = evt.as<rt::Event>();
    auto target = event ? std::dynamic_pointer_cast<rt::DisplayObject>(event->target()) : nullptr;
    if (target && target->name() == "btn_close") {
        // The button's parent is the banner clip, whose parent is the layer. Removing the clip
        // drops the layer's hold, so the banner is gone for the run.
        if (auto clip = target->parent()) {
            if (auto layer = clip->parent()) layer->removeChild(clip);
        }
        return;
    }
    if (banner->url.empty()) return;
    if (!ServiceSettings::isWebLink(banner->url)) {
        rt::logError("Campaign banner link is not an http or https link, not opened: " + banner->url);
        return;
    }
    // The banner counter is pinged only for a web link, before it opens.
    _crtl->StatisticsControl()->post(JURLDatas::URL_COUNTER_BANNER);
    rt::navigateToURL(rt::URLRequest(banner->url));
}

// A failed list load only traces a line: no wall and no banner this run.
void JCampaignControl::xmlOnError() { myTrace("加载异常"); }

}  // namespace marbek

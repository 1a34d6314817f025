/*
 * Builds the ad wall screen and runs it. initUI wires the press on the column and the release on
 * the stage, parks the wall off screen and asks for every campaign's picture. Each picture that
 * arrives goes through imageArrived: it either fills the column and slides the wall in, or turns
 * the wall into a full view. DragScroll holds the drag state shared by the press, frame and
 * release handlers. deleteMe undoes the listeners, the bars and the backdrop, and pending
 * downloads lose their callbacks.
 */
#include "game/ui/adwall/JUI_ADView.h"

#include <cmath>
#include <cstdlib>

#include "framework/system/JControlManager.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/loading/File.h"
#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"
#include "rt/net/NavigateToURL.h"
#include "rt/net/URLRequest.h"
#include "services/ServiceSettings.h"
#include "services/analytics/JFlurryControl.h"
#include "services/analytics/JStatisticsControl.h"
#include "services/campaign/JCampaignControl.h"
#include "tween/ExtendedTween.h"
#include "tween/easing/Back.h"

namespace marbek {

namespace {

// A path of one point; as bezierThrough it makes the tween end at (x, y).
rt::Value pathThrough(double x, double y) {
    return rt::Value(rt::Array::make({rt::Value(rt::Object::make({{"x", x}, {"y", y}}))}));
}

}  // namespace

// The pointer in the wall's own coordinates: on a screen scaled to fit, the
// column follows the finger exactly.
int JUI_ADView::pointerY() const { return static_cast<int>(_model->mouseY()); }

void JUI_ADView::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    _ctn = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_model->getChildByName("ctn"));
    // A symbol without a "ctn" child is refused with TypeError 1009.
    if (!_ctn) throw rt::TypeError("The symbol " + t_name + " has no clip ctn", 1009);
    _ctn->addEventListener(_crtl->SystemContorl()->pressEvent(), RT_METHOD(JUI_ADView, touchEvent_Brgin));
    auto stage = _model->stage();
    // While the wall is not on a stage yet, the current stage takes the release listener. It is
    // held weakly so deleteMe can remove the listener from the same stage.
    if (!stage) stage = rt::Stage::current();
    _stage = stage;
    // The release is heard on the stage, so a drag that ends off the column still ends.
    if (stage) stage->addEventListener(_crtl->SystemContorl()->releaseEvent(), RT_METHOD(JUI_ADView, touchEvent_End));
    // The wall waits at x -640 until the first picture arrives; slideIn then brings it to 0.
    _model->setX(OFF_SCREEN_X);
    createAdShow();
}

void JUI_ADView::createAdShow() {
    auto campaigns = _crtl->CampaignControl();
    const int count = campaigns->MAX_ADS();
    if (count < 1) {
        // With no campaigns the wall closes before anything is shown.
        deleteMe();
        return;
    }
    for (int i = 1; i <= count; ++i) {
        auto record = campaigns->getADById(i);
        if (!record) {
            rt::logError("Ad wall: campaign " + std::to_string(i) + " is missing from the list; its bar is left out");
            continue;
        }
        _adList.push_back(createADBar(record));
    }
}

std::shared_ptr<JUI_ADView::ADBar> JUI_ADView::createADBar(const std::shared_ptr<rt::Object>& t_obj) {
    auto bar = std::make_shared<ADBar>();
    bar->name = t_obj->get("id").toInt32();
    bar->width = t_obj->get("width").toNumber();
    bar->height = t_obj->get("height").toNumber();
    const rt::Value url = t_obj->get("touchUrl");
    bar->url = url.isNullish() ? std::string() : url.toString();
    const double fullView = t_obj->get("fullView").toNumber();
    // A missing or NaN fullView reads as false.
    bar->fullView = fullView != 0 && !std::isnan(fullView);
    bar->mc = rt::MovieClip::make();
    bar->mc->setName("sbtn_" + std::to_string(bar->name));
    bar->mc->setX(0);
    // The position comes from the campaign id, not the list index. With height 150, id 3 sits at
    // (150 + 10) * 2 = 320, and a skipped id leaves a gap.
    bar->mc->setY((bar->height + BAR_GAP) * (bar->name - 1));
    // A bar without a link never becomes a press target.
    if (bar->url.empty()) bar->mc->setMouseEnabled(false);

    const std::string imageUrl = t_obj->get("imageUrl").toString();
    // A bad picture address leaves the bar in the list with no download; it is never put in the
    // column.
    if (!JCampaignControl::isPictureAddress(imageUrl, "Ad wall: campaign " + std::to_string(bar->name))) return bar;
    bar->file = File::make();
    // The callbacks hold weak pointers, so a pending download does not keep a closed wall or a
    // dropped bar alive.
    std::weak_ptr<JUI_ADView> weakSelf = std::static_pointer_cast<JUI_ADView>(shared_from_this());
    std::weak_ptr<ADBar> weakBar = bar;
    bar->file->onComplete = rt::fn([weakSelf, weakBar] {
        auto self = weakSelf.lock();
        auto b = weakBar.lock();
        if (self && b) self->imageArrived(b);
    });
    const int id = bar->name;
    bar->file->onError = rt::fn([id, imageUrl] {
        rt::logError("Ad wall: the picture of campaign " + std::to_string(id) + " could not be loaded from " + imageUrl);
    });
    bar->file->load(imageUrl);
    return bar;
}

void JUI_ADView::imageArrived(const std::shared_ptr<ADBar>& t_bar) {
    // A picture that arrives after the wall is gone is ignored.
    if (!_model) return;
    auto picture = t_bar->file ? t_bar->file->bitmap() : nullptr;
    if (!picture) {
        rt::logError("Ad wall: the file of campaign " + std::to_string(t_bar->name) + " is not a picture");
        return;
    }
    // Only the first full-view picture takes over the wall; later ones go into the column like any
    // bar.
    if (t_bar->fullView && !_isFullView) {
        showFullView(t_bar, picture);
        return;
    }
    t_bar->mc->addChild(picture);
    _ctn->addChild(t_bar->mc);
    // A tap lands on the bar itself, whose name carries the campaign id.
    t_bar->mc->setMouseChildren(false);
    // Every arrival restarts the slide-in tween toward x 0.
    slideIn();
    if (!_bg) {
        _bg = rt::Shape::make();
        _bg->graphics()->beginFill(0x000000);
        _bg->graphics()->drawRect(0, 0, 640, 960);
        _bg->graphics()->endFill();
        _bg->setAlpha(0.5);
        auto layer = _crtl->CtnControl()->uiLayer();
        // Inserting the backdrop at the wall's own index puts it just beneath the wall. It is
        // built once, however many pictures arrive.
        layer->addChildAt(_bg, layer->getChildIndex(_model));
    }
}

void JUI_ADView::showFullView(const std::shared_ptr<ADBar>& t_bar, const std::shared_ptr<rt::Bitmap>& t_picture) {
    _isFullView = true;
    // A drag in progress is dropped, so it cannot end as a tap on a bar.
    _drag.cancel();
    _fullViewBar = t_bar;
    t_picture->setX(0);
    t_picture->setY(0);
    _model->addChild(t_picture);
    // Added after the picture, so the close button lies on top of it.
    _model->addChild(JCampaignControl::closeButton());
    slideIn();
    _model->addEventListener(_crtl->SystemContorl()->releaseEvent(), RT_METHOD(JUI_ADView, fullViewEnd));
}

void JUI_ADView::slideIn() {
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_IN_SECONDS,
                             rt::Value(rt::Object::make(
                                 {{"bezierThrough", pathThrough(0, 0)}, {"ease", tween::Back::easeOut()}})));
}

void JUI_ADView::touchEvent_Brgin(rt::Event&) {
    // The column takes no presses while the full view shows.
    if (_isFullView || !_model) return;
    _drag.press(pointerY());
}

void JUI_ADView::updateFrame() {
    JAbsUIControl::updateFrame();
    // The column moves only during a drag, by the pointer's step since the last frame.
    if (!_drag.dragging() || !_model) return;
    _drag.follow(pointerY(), *_ctn);
}

// For example, a release at y 20 rests at 70. A column 1200 high at y -500 lies above 765 - 1200 =
// -435 and rests at 788 - 1200 = -412. One at y -200 with a last step of -5 rests at -205.
double JUI_ADView::restY(double t_y, double t_height, int t_speedY) {
    return DragScroll::restY(t_y, t_height, t_speedY, RESTS);
}

void JUI_ADView::touchEvent_End(rt::Event& evt) {
    if (!_drag.dragging() || !_model) return;
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    // A tap is a release after at most 9 px of travel on something whose name contains "sbtn_".
    if (_drag.moved() <= TAP_SLOP && target && target->name().find("sbtn_") != std::string::npos) {
        const std::string name = target->name();
        // The id follows the five characters of "sbtn_", so "sbtn_12" gives 12.
        const int id = std::atoi(name.c_str() + 5);
        if (auto bar = barOf(id)) {
            // Only web links are logged to Flurry; openLink refuses and reports the rest.
            if (ServiceSettings::isWebLink(bar->url)) {
                _crtl->FlurryControl()->logEvent(JFlurryControl::EVENT_ADLINK,
                                                 rt::Value(rt::Object::make({{"id", id}, {"name", name}})));
            }
            openLink(bar->url, _crtl->StatisticsControl()->TYPE_INTERSTITIAL);
        }
    }
    // Every release ends the drag and glides the column to its rest.
    _drag.release(_ctn, RESTS, SNAP_SECONDS);
}

void JUI_ADView::fullViewEnd(rt::Event& evt) {
    if (!_model || !_fullViewBar) return;
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    const std::string name = target ? target->name() : std::string();
    // The full view's release is heard on the whole wall, so the target's name decides what
    // happens.
    if (name == "btn_close") {
        event_btn_back();
        return;
    }
    // The wall's own back button closes it through the screen routing.
    if (name == "btn_back") return;
    // A full view whose campaign has no link does nothing when tapped.
    if (!_fullViewBar->url.empty()) openLink(_fullViewBar->url, _crtl->StatisticsControl()->TYPE_BANNER);
}

bool JUI_ADView::openLink(const std::string& t_url, const std::string& t_counter) {
    if (!ServiceSettings::isWebLink(t_url)) {
        rt::logError("Ad wall: the campaign link \"" + t_url + "\" is not an http or https address; not opened");
        return false;
    }
    // The counter is posted only once the link has passed the check.
    _crtl->StatisticsControl()->post(t_counter);
    rt::navigateToURL(rt::URLRequest(t_url));
    return true;
}

// Linear search by campaign id; null for an id with no bar.
std::shared_ptr<JUI_ADView::ADBar> JUI_ADView::barOf(int t_id) const {
    for (const auto& bar : _adList)
        if (bar->name == t_id) return bar;
    return nullptr;
}

void JUI_ADView::event_btn_back() { deleteMe(); }

void JUI_ADView::deleteMe() {
    // A second call does nothing.
    if (isDeleted()) return;
    while (!_adList.empty()) {
        auto bar = _adList.back();
        _adList.pop_back();
        if (bar->mc) {
            if (auto parent = bar->mc->parent()) parent->removeChild(bar->mc);
        }
        bar->mc = nullptr;
        bar->url.clear();
        // A download that finishes later does nothing.
        if (bar->file) {
            bar->file->onComplete = nullptr;
            bar->file->onError = nullptr;
        }
        bar->file = nullptr;
    }
    if (_bg) {
        if (auto parent = _bg->parent()) parent->removeChild(_bg);
    }
    _bg = nullptr;
    _fullViewBar = nullptr;
    _drag.cancel();
    const auto platform = _crtl->SystemContorl();
    // Each listener comes off the object it was added to, under the same method handle.
    if (_ctn) _ctn->removeEventListener(platform->pressEvent(), RT_METHOD(JUI_ADView, touchEvent_Brgin));
    if (auto stage = _stage.lock()) stage->removeEventListener(platform->releaseEvent(), RT_METHOD(JUI_ADView, touchEvent_End));
    if (_model) _model->removeEventListener(platform->releaseEvent(), RT_METHOD(JUI_ADView, fullViewEnd));
    _ctn = nullptr;
    // The base deletion runs last, after this screen's own parts are taken apart.
    JAbsUIControl::deleteMe();
}

}  // namespace marbek

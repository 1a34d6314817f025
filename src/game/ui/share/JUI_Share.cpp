/*
 * Runs the share panel, which rises from the bottom of the design frame. Its buttons send the
 * photo in _photo, or a game link, to a social service or the photo album. WeChat and the album
 * need the photo as a JPEG file in application storage, which writePhoto writes, and the other
 * services take the bitmap itself. The back button turns input off, slides the panel down and then
 * deletes it. Deletion calls the owner's remove function once and then runs the base.
 */
#include "game/ui/share/JUI_Share.h"

#include <exception>

#include "bridges/common/CommonANE.h"
#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JLanguageDatas.h"
#include "rt/core/Trace.h"
#include "rt/display/EncoderOptions.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/files/FileStream.h"
#include "rt/shell/CameraRoll.h"
#include "rt/system/ErrorEvent.h"
#include "services/share/JFacebookControl.h"
#include "services/share/JTwitterControl.h"
#include "services/share/JWeChatControl.h"
#include "services/share/JWeiboControl.h"
#include "tween/ExtendedTween.h"

namespace marbek {

JUI_Share::JUI_Share(rt::FunctionPtr t_removeFun) : _removeFun(std::move(t_removeFun)) {}

std::string JUI_Share::photoPath() {
    return rt::File::applicationStorageDirectory()->resolvePath(PHOTO_FILE)->nativePath();
}

void JUI_Share::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    // The panel's top starts at the bottom edge of the design frame.
    _model->setY(JConfig::STAGE_ASPECT_RATIO == 3 ? 960 : 1136);
    // Rises by RISE from the bottom edge.
    slideTo(_model->y() - RISE);
    if (JConfig::MANUFACTURER == JConfig::MANUFACTURER_ANDROID) {
        // On Android the Twitter, Weibo and Facebook buttons are hidden, and a button the clip
        // lacks is skipped.
        for (const char* social : {"btn_twitter", "btn_weibo", "btn_facebook"})
            if (auto button = _model->getChildByName(social)) button->setVisible(false);
    }
}

void JUI_Share::slideTo(double t_y, const rt::Value& onComplete) {
    auto point = rt::Object::make({{"x", 0}, {"y", t_y}});
    auto vars = rt::Object::make({{"bezierThrough", rt::Value(rt::Array::make({rt::Value(point)}))}});
    // onComplete is set only when a callback is given; a nullish value means the slide simply
    // ends.
    if (!onComplete.isNullish()) vars->set("onComplete", onComplete);
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_SECONDS, rt::Value(vars));
}

void JUI_Share::event_btn_back() {
    // Input is off during the slide down, so a second back tap cannot start another slide.
    _model->setMouseEnabled(false);
    _model->setMouseChildren(false);
    // Slides back down by the same RISE it rose, then deletes the panel.
    slideTo(_model->y() + RISE, rt::Value(RT_METHOD(JUI_Share, deleteMe)));
}

void JUI_Share::deleteMe() {
    // A second call, such as the slide's completion after the owner already closed the panel, does
    // nothing.
    if (isDeleted()) return;
    // Taken out before the call, so a re-entrant deleteMe finds no function to call again.
    auto removeFun = std::move(_removeFun);
    _removeFun = nullptr;
    if (removeFun) removeFun->call();
    // The base runs last, as the base's rule for overrides asks.
    JAbsUIControl::deleteMe();
}

std::string JUI_Share::writePhoto() {
    if (!_photo) {
        rt::logError("Share panel: there is no photo to send");
        // An empty path signals failure; each caller then shares nothing.
        return "";
    }
    const std::string path = photoPath();
    try {
        const auto rect = _photo->rect();
        // Encodes the whole bitmap, from its own rect, as a JPEG at PHOTO_QUALITY.
        auto bytes = rt::ByteArray::make(_photo->encode(rt::RectData{rect->x, rect->y, rect->width, rect->height},
                                                        rt::Value(std::make_shared<rt::JPEGEncoderOptions>(PHOTO_QUALITY))));
        auto file = rt::File::applicationStorageDirectory()->resolvePath(PHOTO_FILE);
        auto stream = rt::FileStream::make();
        stream->open(*file, rt::FileMode::WRITE);
        stream->writeBytes(*bytes);
        stream->close();
    } catch (const std::exception& e) {
        rt::logError("Share panel: the photo could not be written to " + path + ": " + e.what());
        return "";
    }
    return path;
}

void JUI_Share::event_btn_session() {
    // When the game itself is shared, a link is sent and no photo is written.
    if (sharesGame()) {
        _crtl->WeChatControl()->shareLinkWXSceneSession("");
        return;
    }
    const std::string path = writePhoto();
    // The photo is shared only when writePhoto returned a path.
    if (!path.empty()) _crtl->WeChatControl()->shareImageWXSceneSession(path);
}

void JUI_Share::event_btn_timeline() {
    if (sharesGame()) {
        _crtl->WeChatControl()->shareLinkTimeline("");
        return;
    }
    const std::string path = writePhoto();
    if (!path.empty()) _crtl->WeChatControl()->shareImageTimeline(path);
}

void JUI_Share::event_btn_facebook() {
    // Facebook, Twitter and Weibo take the bitmap directly with their configured link and text; no
    // file is written.
    _crtl->FacebookControl()->sendImageToFacebook(_photo, JGameConfig::FACKBOOK_LINK(), JGameConfig::FACKBOOK_INFO());
}

void JUI_Share::event_btn_twitter() {
    _crtl->TwitterControl()->sendImageToTwitter(_photo, JGameConfig::TWITTER_LINK(), JGameConfig::TWITTER_INFO());
}

void JUI_Share::event_btn_weibo() {
    _crtl->WeiboControl()->sendImageToWeibo(_photo, JGameConfig::WEIBO_LINK(), JGameConfig::WEIBO_INFO());
}

void JUI_Share::event_btn_photo() {
    // Without album support this only traces and returns.
    if (!rt::CameraRoll::supportsAddBitmapData()) {
        myTrace("不支持");
        return;
    }
    myTrace("支持");
    if (!_photo) {
        rt::logError("Share panel: there is no photo to save");
        return;
    }
    // The album answers later, perhaps after the panel has closed: the
    // answers hold nothing of the panel. The album keeps itself alive until
    // it has answered.
    auto roll = rt::CameraRoll::make();
    // On success the player is shown a localized alert built from parts 0, 1 and 2 of MESSAGE_4.
    roll->addEventListener(rt::Event::COMPLETE, rt::fn([] {
        auto m = JLanguageDatas::getMessage(JLanguageDatas::MESSAGE_4);
        CommonANE::getInstance()->alert(m->getIndex(0), m->getIndex(1), m->getIndex(2), nullptr, nullptr);
    }));
    roll->addEventListener(rt::ErrorEvent::ERROR, rt::fn([](const rt::Value& evt) {
        auto error = evt.as<rt::ErrorEvent>();
        rt::logError("Share panel: the photo album did not take the photo: " +
                     (error ? error->text : std::string("no reason given")));
    }));
    try {
        // A refusal thrown at once is logged here; a later failure arrives as the ERROR event
        // above.
        roll->addBitmapData(_photo);
    } catch (const std::exception& e) {
        rt::logError(std::string("Share panel: the photo album refused the photo: ") + e.what());
    }
}

}  // namespace marbek

#pragma once
// The share panel: a strip that slides up from the bottom edge with one
// button per way of sharing, in two forms chosen by the symbol given to
// initUI:
//  - "ShareGameView" shares the game: its messaging buttons send the game's
//    link card, its social buttons the photo;
//  - "SharePhotoView" shares the photo: its messaging buttons send the photo
//    as a JPEG file ("temp.png" in the storage folder, rewritten at every
//    such share), and "btn_photo" saves it to the photo album.
// The social-network buttons are hidden on Android. The panel stays open
// after every share; "btn_back" slides it down, closes it and calls the
// opener's callback.
//
// The album answers later: the "photo saved" alert shows only once it
// reports success; a failure is said on standard error, without an alert.
#include <memory>
#include <string>

#include "game/ui/base/JAbsUIControl.h"
#include "rt/core/Function.h"
#include "rt/display/BitmapData.h"

namespace marbek {

class JUI_Share : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Share)

public:
    static constexpr const char* SHARE_GAME_VIEW = "ShareGameView";
    static constexpr const char* SHARE_PHOTO_VIEW = "SharePhotoView";
    static constexpr const char* PHOTO_FILE = "temp.png";
    static constexpr int PHOTO_QUALITY = 80;
    static constexpr double SLIDE_SECONDS = 0.5;
    static constexpr double RISE = 290;

    // t_removeFun (no arguments) is called once, when the panel closes.
    explicit JUI_Share(rt::FunctionPtr t_removeFun);

    void initUI(const std::string& t_name) override;
    void deleteMe() override;
    // The photo to share; the opener keeps it, the panel only reads it.
    void photo(const std::shared_ptr<rt::BitmapData>& value) { _photo = value; }

    void event_btn_photo();
    void event_btn_timeline();
    void event_btn_weibo();
    void event_btn_twitter();
    void event_btn_facebook();
    void event_btn_session();
    void event_btn_back();

    MARBEK_UI_HANDLERS(JUI_Share, JAbsUIControl, MARBEK_HANDLER(event_btn_photo), MARBEK_HANDLER(event_btn_timeline),
                       MARBEK_HANDLER(event_btn_weibo), MARBEK_HANDLER(event_btn_twitter),
                       MARBEK_HANDLER(event_btn_facebook), MARBEK_HANDLER(event_btn_session),
                       MARBEK_HANDLER(event_btn_back))

    // Where the messaging shares of the photo find it.
    static std::string photoPath();

private:
    bool sharesGame() const { return name() == SHARE_GAME_VIEW; }
    // Writes the photo as JPEG to photoPath(); the path, or "" after a
    // failure (said on standard error).
    std::string writePhoto();
    void slideTo(double t_y, const rt::Value& onComplete = rt::Value::null());

    rt::FunctionPtr _removeFun;
    std::shared_ptr<rt::BitmapData> _photo;
};

}  // namespace marbek

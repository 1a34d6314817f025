#pragma once
// Shares to the messaging app: the game's link card (with its thumbnail from
// the cross-promotion server) or a picture file, to a chat (scene 0) or to the
// timeline (scene 1). Each share logs its analytics event first, then hands
// the message to the bridge; the app's answer is not waited for.
//
// The app id is registered once, when the controller is made (the share
// panel's first messaging share), and only on a device the bridge supports.
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"

namespace marbek {

class WeChat;

class JWeChatControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JWeChatControl)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    // The picture file at the native path t_url, titled with the game's name.
    virtual void shareImageTimeline(const std::string& t_url);
    virtual void shareImageWXSceneSession(const std::string& t_url);
    // The game's link card; t_url is not read (the share panel passes "").
    virtual void shareLinkTimeline(const std::string& t_url);
    virtual void shareLinkWXSceneSession(const std::string& t_url);
    // True on iOS or Android with the messaging extension present.
    virtual bool supportDevice() const;

    // The link card's thumbnail: the promotion server, "/mob//img/", the game id, ".png".
    static std::string thumbnailURL();

private:
    void shareLink(const char* eventName, int32_t scene);
    void shareImage(const char* eventName, const std::string& path, int32_t scene);

    std::shared_ptr<WeChat> _wechat;
};

}  // namespace marbek

#pragma once
// Shares the player's photo with a link and a text on the compose sheet of
// the Facebook service. Holds nothing: every share is a new sheet.
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"
#include "rt/display/BitmapData.h"

namespace marbek {

class JFacebookControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JFacebookControl)

public:
    virtual void sendImageToFacebook(const std::shared_ptr<rt::BitmapData>& t_bmd, const std::string& t_url,
                                     const std::string& t_message);
};

}  // namespace marbek

#pragma once
// One share through the system's compose sheet: a new sheet of the service,
// the picture, the link and the text attached in that order, then launched.
// Nobody listens for its outcome. Where the sheet is not supported the bridge
// makes a sheet without a context and nothing is shown.
#include <memory>
#include <string>

#include "rt/display/BitmapData.h"

namespace marbek {

void shareOnSocialSheet(const std::string& serviceType, const std::shared_ptr<rt::BitmapData>& t_bmd,
                        const std::string& t_url, const std::string& t_message);

}  // namespace marbek

#pragma once
// A system alert through the own ad extension: title, message and one button.
#include <string>

namespace marbek {

class JShowWarning {
public:
    JShowWarning() = delete;
    static void SmartAppBanners(const std::string& t_title, const std::string& t_message, const std::string& t_yes);
};

}  // namespace marbek

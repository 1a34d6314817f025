#pragma once
// The own ad extension's warning: a modal box over the game with a title, a
// message and one button that closes it (the device's system alert).
#include <string>

namespace marbek::admob {

void showWarningAlert(const std::string& title, const std::string& message, const std::string& button);

}  // namespace marbek::admob

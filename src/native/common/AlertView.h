#pragma once
// The stand-in's alert: a title, a message and one or two buttons in a box
// over the game. The texts are shown as they are (plain text).
#include <string>
#include <vector>

#include "native/common/ModalBoxView.h"

namespace marbek::native {

class AlertView : public ModalBoxView {
public:
    AlertView(std::string title, std::string message, std::vector<std::string> buttons);

    void draw(cairo_t* cr, int stageWidth, int stageHeight) override;

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }

private:
    std::string title_, message_;
    std::vector<std::string> buttons_;
    std::unique_ptr<rt::FontLayout> titleText_, messageText_;
    double titleY_ = 0, titleHeight_ = 0, messageY_ = 0, messageHeight_ = 0;
};

}  // namespace marbek::native

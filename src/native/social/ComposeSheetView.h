#pragma once
// The stand-in's compose sheet: the service's name, the attached picture, the
// text and the link over the game, with "Cancel" (button 0) and "Post"
// (button 1). Texts are shown as plain text.
#include <string>

#include "native/common/ModalBoxView.h"
#include "rt/render/CairoUtil.h"

namespace marbek::native {

struct ComposeContent {
    std::string service;
    std::string message;
    std::string url;
    bool hasURL = false;
    rt::SurfacePtr image;  // a copy of the attached picture, or null
};

class ComposeSheetView : public ModalBoxView {
public:
    static constexpr int kCancel = 0;
    static constexpr int kPost = 1;

    explicit ComposeSheetView(ComposeContent content);

    void draw(cairo_t* cr, int stageWidth, int stageHeight) override;
    const ComposeContent& content() const { return content_; }

private:
    ComposeContent content_;
    std::unique_ptr<rt::FontLayout> header_, message_, link_;
    double imageY_ = 0, imageW_ = 0, imageH_ = 0, messageY_ = 0, messageH_ = 0, linkY_ = 0, linkH_ = 0;
};

}  // namespace marbek::native

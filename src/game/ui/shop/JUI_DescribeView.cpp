#include "game/ui/shop/JUI_DescribeView.h"

#include "framework/data/JClothingDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"
#include "rt/system/ResetStatic.h"
#include "tween/ExtendedTween.h"
#include "tween/Tween.h"

namespace marbek {

bool JUI_DescribeView::isShow = false;

namespace {

// A fresh start of the system has no card open.
const rt::ResetStatic resetsShown{[] { JUI_DescribeView::isShow = false; }};

}  // namespace

void JUI_DescribeView::initDiscribeView(int t_id) {
    isShow = true;
    auto rec = JClothingDatas::getClothingById(t_id);
    if (!rec) {
        // The shop only offers ids of the clothing table; anything else is a
        // damaged table. The card stays empty but can still be closed.
        rt::logError("The description card has no clothing record " + std::to_string(t_id));
    } else {
        const std::string icon = rec->get("icon").isNullish() ? std::string() : rec->get("icon").toString();
        std::shared_ptr<rt::BitmapData> pixels;
        try {
            // Icons live in their own library; every library shares one class
            // domain, so the UI library's lookup finds them.
            auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, icon).as<rt::Class>();
            if (cls) pixels = cls->construct().as<rt::BitmapData>();
        } catch (const std::exception& e) {
            rt::logError("The icon of clothing " + std::to_string(t_id) + " is missing: " + e.what());
        }
        if (auto text = _model->child<rt::TextField>("describeText"))
            text->setText(rec->get("describe").isNullish() ? std::string() : rec->get("describe").toString());
        if (pixels) {
            auto bitmap = rt::Bitmap::make(pixels, "auto", false);
            bitmap->setX(-bitmap->width() / 2);
            bitmap->setY(-bitmap->height() / 2);
            if (auto holder = _model->child<rt::DisplayObjectContainer>("ctn")) holder->addChild(bitmap);
        }
    }
    _model->setAlpha(0);
    // "autoAlpha" is a plug-in key; the extended tween class registers the plug-ins.
    tween::ExtendedTween::initClass();
    tween::Tween::to(rt::Value(_model), FADE_SECONDS, rt::Value(rt::Object::make({{"autoAlpha", 1}})));
}

void JUI_DescribeView::touchEventUp(rt::Event& evt) {
    auto self = shared_from_this();
    JAbsUIControl::touchEventUp(evt);
    // Any release on the card closes it at once, text and picture included.
    deleteMe();
}

void JUI_DescribeView::deleteMe() {
    if (isDeleted()) return;
    isShow = false;
    JAbsUIControl::deleteMe();
}

}  // namespace marbek

/*
 * Fills the wardrobe panel with the icons of one clothing type's items from the bag. Once the base
 * panel exists, each item gets an icon sprite stacked down the content, centred in the panel and
 * faded in. The sprite is named with the icon prefix and the item id. On a release that is a tap
 * over such an icon, the id is read back from the name and handed to the player control with the
 * showcase type. UI_UPDATE_PLAYER then goes out, and the base release runs in every case.
 */
#include "game/ui/clothing/JUI_ClothingShowcase.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "framework/system/JLoadControl.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "rt/display/BitmapData.h"
#include "rt/system/ClassRegistry.h"
#include "tween/ExtendedTween.h"

namespace marbek {

void JUI_ClothingShowcase::iniClothing(const rt::FunctionPtr& t_removeFun) {
    JAbsClothing::iniClothing(t_removeFun);
    initClothingShowcase();
}

void JUI_ClothingShowcase::initClothingShowcase() {
    auto list = _crtl->BagControl()->getClothingByType(_myShowcaseType);
    // With no items the content stays empty and gets no backing.
    if (list.empty()) return;
    for (int k = 0; !list.empty(); ++k) {
        // Items are taken from the back of the list, so its last item becomes the top icon (k 0).
        auto item = list.back();
        list.pop_back();
        auto icon = rt::Sprite::make();
        icon->addChild(createIcon(item->icon()));
        icon->setY(k * (icon->height() + ICON_GAP));
        icon->setX((_model->width() - icon->width()) / 2);
        icon->setAlpha(0);
        icon->setName(ICON_PREFIX + std::to_string(item->id()));
        auto point = rt::Object::make({{"x", icon->x()}, {"y", icon->y()}});
        // The tween's path ends at the icon's own place, so the icon stays put and only its alpha
        // rises from 0 to 1.
        tween::ExtendedTween::to(rt::Value(icon), SLIDE_SECONDS,
                                 rt::Value(rt::Object::make({{"bezierThrough", rt::Value(rt::Array::make({rt::Value(point)}))},
                                                             {"alpha", 1}})));
        _ctn->addChild(icon);
    }
    insertBacking();
}

std::shared_ptr<rt::Bitmap> JUI_ClothingShowcase::createIcon(const std::string& t_iconName) {
    auto cls = _crtl->LoadControl()->getClassByName(ICON_LIBRARY, t_iconName).as<rt::Class>();
    auto picture = cls ? cls->construct().as<rt::BitmapData>() : nullptr;
    if (!picture) throw rt::TypeError(t_iconName + " is not a picture", 1034);
    return rt::Bitmap::make(picture, "auto", false);
}

void JUI_ClothingShowcase::touchEvent_End(rt::Event& evt) {
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    if (isTap() && target) {
        const std::string& name = target->name();
        if (name.find(ICON_PREFIX) != std::string::npos) {
            // The five characters dropped are the length of "sbtn_", so "sbtn_12" gives id 12.
            const int id = rt::Value(name.substr(5)).toInt32();
            _crtl->PlayerControl()->changeClothing(_myShowcaseType, id, true);
            dispatcherJEvent(JEvent::UI_UPDATE_PLAYER);
        }
    }
    // The base still runs after a tap so that the drag ends and the content comes to rest.
    JAbsClothing::touchEvent_End(evt);
}

}  // namespace marbek

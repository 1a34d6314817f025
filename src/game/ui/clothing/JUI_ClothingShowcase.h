#pragma once
// The showcase panel of the wardrobe: a column of the icons of the owned
// items of one clothing type. A tap on an icon puts that item on the model,
// or takes it off when it is already worn, and saves the outfit.
#include <memory>
#include <string>

#include "game/ui/clothing/JAbsClothing.h"
#include "rt/display/Bitmap.h"

namespace marbek {

class JUI_ClothingShowcase : public JAbsClothing {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_ClothingShowcase)

public:
    static constexpr const char* ICON_LIBRARY = "3_Icon.swf";
    // An icon's name: this prefix and the item id.
    static constexpr const char* ICON_PREFIX = "sbtn_";
    static constexpr double ICON_GAP = 10;

    explicit JUI_ClothingShowcase(int t_type) : _myShowcaseType(t_type) {}

    void iniClothing(const rt::FunctionPtr& t_removeFun = nullptr) override;
    int showcaseType() const { return _myShowcaseType; }

protected:
    void touchEvent_End(rt::Event& evt) override;

private:
    void initClothingShowcase();
    std::shared_ptr<rt::Bitmap> createIcon(const std::string& t_iconName);

    int _myShowcaseType;
};

}  // namespace marbek

#pragma once
// The category panel of the wardrobe: a column of one button per clothing
// type, named by the type number. A tap on a button hands that type to the
// owner's remove function, which closes this panel and opens the showcase of
// the type.
#include <memory>
#include <vector>

#include "game/ui/clothing/JAbsClothing.h"
#include "rt/display/SimpleButton.h"

namespace marbek {

class JUI_ClothingType : public JAbsClothing {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_ClothingType)

public:
    static constexpr const char* BUTTON_PREFIX = "Btn_ClothingType_";
    static constexpr double BUTTON_GAP = 10;

    void iniClothing(const rt::FunctionPtr& t_removeFun = nullptr) override;
    void deleteMe() override;

    // The category buttons in type order; null once deleted.
    const std::vector<std::shared_ptr<rt::SimpleButton>>* buttons() const { return _btnList.get(); }

protected:
    void touchEvent_End(rt::Event& evt) override;

private:
    std::unique_ptr<std::vector<std::shared_ptr<rt::SimpleButton>>> _btnList;
};

}  // namespace marbek

#pragma once
// An owned clothing item, filled once from its record of the clothing table.
#include <string>

#include "game/item/JAbsItem.h"

namespace marbek {

class JItemClothing : public JAbsItem {
public:
    // Sets the id and copies the record's fields. An id the clothing table
    // does not hold throws "未找到这件服装ID:" with the id as the error code.
    void initItem(int t_id) override;

    bool isBuy() const { return _isBuy; }
    int clothingType() const { return _clothingType; }
    const std::string& name() const { return _name; }
    int money() const { return _money; }
    const std::string& icon() const { return _icon; }
    int frame() const { return _frame; }
    int clothesId() const { return _clothesId; }

private:
    int _clothingType = 0;
    bool _isBuy = false;
    int _money = 0;
    int _frame = 0;
    int _clothesId = 0;
    std::string _name;
    std::string _icon;
};

}  // namespace marbek

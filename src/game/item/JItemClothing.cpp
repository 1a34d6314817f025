/*
 * Fills a clothing item from its record in the clothing table: the base item takes the id, then
 * each field is copied from the record found for it.
 */
#include "game/item/JItemClothing.h"

#include "framework/data/JClothingDatas.h"
#include "rt/core/Errors.h"

namespace marbek {

void JItemClothing::initItem(int t_id) {
    JAbsItem::initItem(t_id);
    auto record = JClothingDatas::getClothingById(_id);
    if (!record) throw rt::Error("未找到这件服装ID:", t_id);
    const rt::Value r(record);
    _clothingType = r["type"].toInt32();
    _isBuy = r["buy"].toBoolean();
    _money = r["money"].toInt32();
    _frame = r["frame"].toInt32();
    _clothesId = r["clothesId"].toInt32();
    const rt::Value name = r["name"];
    // Name and icon may be absent: a null or undefined field leaves an empty string.
    _name = name.isNullish() ? std::string() : name.toString();
    const rt::Value icon = r["icon"];
    _icon = icon.isNullish() ? std::string() : icon.toString();
}

}  // namespace marbek

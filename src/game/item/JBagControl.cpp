#include "game/item/JBagControl.h"

#include <cstdint>
#include <exception>
#include <string>

#include "framework/data/JClothingDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JEvent.h"
#include "framework/data/JGameConfig.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "rt/core/Trace.h"

namespace marbek {

std::shared_ptr<JBagControl> JControlManager::BagControl() { return getObject<JBagControl>(); }

void JBagControl::initBag() {
    if (JGameConfig::FULLEDITION()) {
        createAllItems();
        return;
    }
    const rt::Value record = _crtl->LocalControl()->getData(JLocalDatas::LOCAL_DATA_BAG);
    std::vector<int> ids;
    if (!record.isNullish()) {
        _money = record["money"].toInt32();
        if (auto list = record["list"].asArray()) {
            for (const auto& id : list->toVector()) ids.push_back(id.toInt32());
        } else {
            // A bag record without its list cannot say what was owned; the
            // player keeps the balance and starts from the initial clothes.
            rt::logError("The saved bag (" + std::string(JLocalDatas::LOCAL_DATA_BAG) +
                         ") holds no list of clothes; starting from the initial clothes");
            for (const auto& id : JClothingDatas::getInitClothing()->toVector()) ids.push_back(id.toInt32());
        }
    } else {
        _money = JGameConfig::INITMONEY();
        for (const auto& id : JClothingDatas::getInitClothing()->toVector()) ids.push_back(id.toInt32());
    }
    emptyBag();
    pushReversed(std::move(ids));
}

void JBagControl::pushReversed(std::vector<int> ids) {
    while (!ids.empty()) {
        const int id = ids.back();
        ids.pop_back();
        try {
            pushClothing(id);
        } catch (const std::exception& e) {
            // An id the clothing table no longer knows (an older save, an
            // edited data file) is left out rather than stopping play.
            rt::logError("The bag skips clothing id " + std::to_string(id) + ": it is not in the clothing table");
        }
    }
}

void JBagControl::createAllItems() {
    std::vector<int> ids;
    for (int t = 1; t <= JClothingDatas::MAX_CLOTHINGTYPE(); ++t) {
        // Types are counted, not listed: a gap in the numbering is a type with no item.
        auto records = JClothingDatas::getClothingByType(t);
        if (!records) continue;
        for (const auto& r : records->toVector()) ids.push_back(r["id"].toInt32());
    }
    emptyBag();
    pushReversed(std::move(ids));
}

bool JBagControl::buyClothing(int t_id) {
    // Two buy dialogs for one item must not charge twice.
    if (getClothing(t_id)) return true;
    auto record = JClothingDatas::getClothingById(t_id);
    if (!record) {
        rt::logError("Cannot buy clothing id " + std::to_string(t_id) + ": it is not in the clothing table");
        return false;
    }
    const int price = rt::Value(record)["money"].toInt32();
    if (_money < price) return false;
    pushClothing(t_id);
    addMoney(-price);
    return true;
}

void JBagControl::emptyBag() {
    _clothingList.clear();
    _latestById.clear();
}

JBagControl::ItemPtr JBagControl::getClothing(int t_id) const {
    const auto found = _latestById.find(t_id);
    return found == _latestById.end() ? nullptr : found->second;
}

void JBagControl::pushClothing(int t_id) {
    auto item = std::make_shared<JItemClothing>();
    item->initItem(t_id);  // throws for an id the clothing table lacks: nothing is added
    _clothingList.push_back(item);
    _latestById[item->id()] = std::move(item);
}

std::vector<JBagControl::ItemPtr> JBagControl::getClothingByType(int t_type) const {
    std::vector<ItemPtr> found;
    for (auto it = _clothingList.rbegin(); it != _clothingList.rend(); ++it)
        if ((*it)->clothingType() == t_type) found.push_back(*it);
    return found;
}

void JBagControl::addMoney(int t_value) {
    // A 32-bit balance that wraps rather than overflowing undefinedly.
    _money = static_cast<int32_t>(static_cast<uint32_t>(_money) + static_cast<uint32_t>(t_value));
    saveData();
    dispatcherJEvent(JEvent::UI_UPDATE);
}

void JBagControl::saveData() {
    auto list = rt::Array::make();
    for (const auto& item : _clothingList) list->push(item->id());
    _crtl->LocalControl()->pushData(JLocalDatas::LOCAL_DATA_BAG, rt::Object::make({{"list", list}, {"money", _money}}));
}

}  // namespace marbek

#pragma once
// The bag (reached as _crtl->BagControl()): the owned clothing items and the
// coin balance, kept in the save file under "LOCAL_DATA_BAG" as
// {"list": the owned ids, first added first, "money": the balance}.
//
// The record is written on every change of the balance (addMoney), and only
// then; every such change is announced on the bus as "UI_UPDATE", after the
// record is stored. Reloading a saved bag adds the ids from the last to the
// first, so the bag order reverses with every save and load.
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "game/item/JItemClothing.h"

namespace marbek {

class JBagControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JBagControl)

public:
    using ItemPtr = std::shared_ptr<JItemClothing>;

    // Fills the bag at the start of play: every item of the game in the full
    // edition (balance 0, the save ignored), else the saved bag, else the
    // initial clothing and the initial money. Saves nothing.
    void initBag();
    // Buys item t_id: true when bought (the price taken, the item added, the
    // bag saved, "UI_UPDATE" sent), false when the balance is too small. An
    // item the bag already holds costs nothing again: true, nothing changes.
    bool buyClothing(int t_id);
    // The owned item of that id (the latest one added), or null.
    ItemPtr getClothing(int t_id) const;
    // Adds a new item built from the clothing record t_id; no save, no event.
    void pushClothing(int t_id);
    // The owned items of that type, the most recently added first.
    std::vector<ItemPtr> getClothingByType(int t_type) const;
    // Changes the balance by t_value (negative to spend), saves the bag and
    // sends "UI_UPDATE".
    void addMoney(int t_value);

    int money() const { return _money; }
    // Owned items, duplicates included.
    int clothinhTotal() const { return static_cast<int>(_clothingList.size()); }

private:
    void createAllItems();
    // Empties the list and its index together.
    void emptyBag();
    void saveData();
    // Adds the ids of the list from its last element to its first.
    void pushReversed(std::vector<int> ids);

    int _money = 0;
    std::vector<ItemPtr> _clothingList;
    // The latest item of each id in the list; changed only where the list is.
    std::unordered_map<int, ItemPtr> _latestById;
};

}  // namespace marbek

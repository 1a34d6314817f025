#pragma once
// An item with an id: the base of the owned things of the game.
namespace marbek {

class JAbsItem {
public:
    virtual ~JAbsItem() = default;
    virtual void initItem(int t_id) { _id = t_id; }
    int id() const { return _id; }

protected:
    int _id = 0;
};

}  // namespace marbek

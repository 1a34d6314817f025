#pragma once
// An achievement: its record's texts and reward, a completion test worked out
// from the live game state, and the pair (reached, needed) the achievement
// screen shows. Completion latches: once a read of isComplete() has seen the
// test pass, it stays complete for the rest of the run.
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JAbsAchievement : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.achievement", JAbsAchievement)

public:
    // Copies the record's fields and keeps the reward flag; returns the record.
    virtual std::shared_ptr<rt::Object> initAchievement(const std::shared_ptr<rt::Object>& t_obj, bool t_isMoney);

    int id() const { return _id; }
    int type() const { return _type; }
    const std::string& describe() const { return _describe; }
    bool isComplete();
    bool isMoney() const { return _isMoney; }
    const std::string& name() const { return _name; }
    int money() const { return _money; }
    const std::string& items() const { return _items; }
    // [reached, needed] of the kind; null for the base.
    virtual std::shared_ptr<rt::Array> progress();

protected:
    virtual bool verifyAchievement();

    int _id = 0;
    int _type = 0;
    bool _isComplete = false;
    int _money = 0;
    bool _isMoney = false;
    std::string _name;
    std::string _describe;
    std::string _items;
};

}  // namespace marbek

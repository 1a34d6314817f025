#pragma once
// A task of the task list: its record's texts and numbers, its status and the
// stars of its last passed check. The kinds of task derive from it; the base
// never passes a check.
//
// Statuses are the JTaskDatas numbers: 0 locked, 1 acceptable, 2 running,
// 3 defined but never entered, 4 submitted and paid. The score lives in
// memory only: after a restart every task starts at 0 stars.
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JAbsTask : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.task", JAbsTask)

public:
    // Fills the task from the record of t_id; t_data is the task's element of
    // the save record (its status first) or null for a task never saved.
    // Returns the record.
    virtual std::shared_ptr<rt::Object> initTask(int t_id, const rt::Value& t_data);
    // The task's element of the save record: [status].
    virtual std::shared_ptr<rt::Array> getSaveData();
    virtual bool checkTask();
    virtual void acceptableTask();
    virtual void receiveTask();
    // Complete, then pays the task's coins into the bag.
    virtual void submitTask();

    bool isNotActivate() const;
    bool isAcceptable() const;
    bool isActivate() const;
    bool isNotComplete() const;
    bool isComplete() const;
    const std::string& taskName() const { return _taskName; }
    int taskStar() const { return _taskStar; }
    int taskType() const { return _taskType; }
    int taskMoney() const { return _taskMoney; }
    const std::string& describe1() const { return _describe1; }
    const std::string& describe2() const { return _describe2; }
    const std::string& describe3() const { return _describe3; }
    int taskStatus() const { return _taskStatus; }
    int id() const { return _id; }
    int score() const { return _score; }

protected:
    void countScore(int t_value) { _score = t_value; }
    void changeStatus(int t_type) { _taskStatus = t_type; }

    int _id = 0;
    int _taskStar = 0;
    int _taskType = 0;
    int _taskMoney = 0;
    int _taskStatus = 0;
    int _score = 0;
    std::string _taskName;
    std::string _describe1;
    std::string _describe2;
    std::string _describe3;
};

}  // namespace marbek

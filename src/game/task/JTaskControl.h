#pragma once
// The task list: one task per record of the task table, unlocked one after
// another, with their statuses and outfit snapshots kept in the save file
// under "LOCAL_DATA_TASK" (element k belongs to task k + 1: [status,
// snapshot]). Reached as _crtl->TaskControl().
//
// The task dialog may be opened twice for one task, so every operation
// checks the task's status first: only an acceptable task is received, and a
// submitted task is never submitted again, so no reward is paid twice and no
// later task is unlocked twice.
#include <map>
#include <memory>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JAbsTask;

class JTaskControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JTaskControl)

public:
    // Builds the list from the task table and the save record; with nothing
    // stored, task 1 is acceptable and every other one locked. A record of a
    // kind no task class handles (or an id missing from the table) is left
    // out with a line on standard error; the other tasks keep their ids, and
    // the saved element of the left-out one is written back unchanged.
    void initTask();
    // The task of that id, or null.
    std::shared_ptr<JAbsTask> getTaskById(int t_id) const;
    // Tasks submitted (status 4).
    int getTaskCompleteNum() const;
    // Checks the running task t_id (scoring it when it passes) and saves,
    // also when the check fails. False for an id without a task.
    bool checkTask(int t_id);
    // Accepts the acceptable task t_id (taking the outfit snapshot) and saves.
    void receiveTask(int t_id);
    // Completes task t_id and pays its coins, unless it was complete already;
    // the next task, if locked, becomes acceptable. Saves.
    void submitTask(int t_id);
    // The number of task ids, 1 to MAX_TASK.
    int MAX_TASK() const { return _maxTask; }

private:
    std::shared_ptr<JAbsTask> createTask(int t_id, const rt::Value& t_obj);
    void saveData();

    // Element k is task k + 1, null where that id has no task: a save or a
    // load looks up every id, so a lookup is one step.
    std::vector<std::shared_ptr<JAbsTask>> _taskById;
    int _maxTask = 0;
    // Saved elements of the ids that have no task, written back as they came.
    std::map<int, rt::Value> _keptSaves;
};

}  // namespace marbek

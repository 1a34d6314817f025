// The task list on small tables: statuses at a first start, the clothing
// check against the outfit snapshot, submitting, and what a restart keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/task/JAbsTask.h"
#include "game/task/JTaskClothes.h"
#include "game_tasks/GameFixture.h"
#include "support/TraceCapture.h"

namespace marbek::testing {
namespace {

using Status = std::vector<int>;

class TaskControlTest : public GameTest {
protected:
    // One status per id from 1 to the task count, with -1 where an id has no task. Seen in these
    // tests: 0 is locked, 1 offered, 2 running, 4 submitted.
    static Status statuses(Game& run) {
        Status out;
        for (int id = 1; id <= run.tasks()->MAX_TASK(); ++id) {
            auto task = run.tasks()->getTaskById(id);
            out.push_back(task ? task->taskStatus() : -1);
        }
        return out;
    }
    // Statuses as the save file holds them.
    Status savedStatuses() const {
        Status out;
        // The first element of each entry is its status. A record that is not an array gives an
        // empty list, so a missing record compares as {}.
        const auto record = saved(JLocalDatas::LOCAL_DATA_TASK).asArray();
        if (!record) return out;
        for (size_t i = 0; i < record->length(); ++i) out.push_back(record->getIndex(i).at(0).toInt32());
        return out;
    }
};

TEST_F(TaskControlTest, AFirstStartOffersTaskOneAndLocksTheRest) {
    auto run = start();
    // Three records give a task count of 3, and an id beyond it has no task.
    EXPECT_EQ(run->tasks()->MAX_TASK(), 3);
    EXPECT_EQ(statuses(*run), (Status{1, 0, 0}));
    EXPECT_EQ(run->tasks()->getTaskCompleteNum(), 0);
    EXPECT_EQ(run->tasks()->getTaskById(4), nullptr);

    auto task = std::dynamic_pointer_cast<JTaskClothes>(run->tasks()->getTaskById(2));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->taskName(), "task 2");
    EXPECT_EQ(task->taskStar(), 2);
    EXPECT_EQ(task->taskMoney(), 120);
    EXPECT_EQ(task->describe1(), "offer 2");
    EXPECT_EQ(task->describe3(), "stuck 2");
    EXPECT_EQ(task->clothesId(), 1);
    EXPECT_EQ(task->clothesIdMin(), 1);
    EXPECT_EQ(task->clothesIdMax(), 4);
    // No snapshot exists until the task is accepted.
    EXPECT_EQ(task->clothesPlayerList(), nullptr);
    // Building the list writes nothing.
    EXPECT_TRUE(saved(JLocalDatas::LOCAL_DATA_TASK).isUndefined());
}

// One accepted task, then changes of outfit, then the check. `before` is
// worn before accepting; 0 in `after` stands for the outfit reset.
struct CheckCase {
    // A name for the trace, the task checked, items worn before and after accepting, and the
    // expected pass and score.
    const char* what;
    int task;
    std::vector<int> before, after;
    bool passes;
    int score;
};

TEST_F(TaskControlTest, TheCheckCountsChangedSlotsHoldingTheSeries) {
    // Task 1: series 2, 2 items to pass, 4 for five stars. Task 2: series 1, 1 of 4.
    const std::vector<CheckCase> cases = {
        {"nothing changed", 1, {}, {}, false, 0},
        {"one item is too few", 1, {}, {102}, false, 0},
        {"two of four", 1, {}, {102, 202}, true, 2},
        {"three of four", 1, {}, {102, 202, 301}, true, 3},
        {"four of four", 1, {}, {102, 202, 301, 401}, true, 5},
        {"more than the full count", 1, {}, {102, 202, 301, 401, 501}, true, 5},
        {"items of another series", 1, {}, {302, 102, 402}, false, 0},
        {"two series items in one slot count once", 1, {}, {102, 103}, false, 0},
        {"a slot changed back to the snapshot", 1, {}, {102, 202, 101}, false, 0},
        {"a series item worn at the snapshot", 1, {102}, {202}, false, 0},
        {"a series item worn at the snapshot, two new", 1, {102}, {202, 301}, true, 2},
        {"an empty slot filled", 1, {}, {301, 401}, true, 2},
        {"the outfit reset", 1, {}, {0}, false, 0},
        {"the outfit reset, then dressed", 1, {102}, {0, 202, 301}, true, 2},
        {"one of four stars", 2, {}, {302}, true, 1},
        {"series 1 in four slots", 2, {}, {104, 203, 302, 402}, true, 5},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty save. Cases for task 2 seed task 1 as submitted and task
        // 2 as offered.
        std::filesystem::remove(savePath());
        if (c.task == 2) seedSave({{JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({4, nullptr}), taskRecord({1, nullptr})})}});
        auto run = start();
        run->wear(c.before);
        run->tasks()->receiveTask(c.task);
        for (int id : c.after) {
            if (id == 0) run->player()->reset();
            else run->wear({id});
        }
        EXPECT_EQ(run->tasks()->checkTask(c.task), c.passes);
        EXPECT_EQ(run->tasks()->getTaskById(c.task)->score(), c.score);
        // The check, passing or not, leaves the task running.
        EXPECT_TRUE(run->tasks()->getTaskById(c.task)->isActivate());
    }
}

TEST_F(TaskControlTest, AFailedCheckKeepsTheScoreAndStillSaves) {
    auto run = start();
    run->tasks()->receiveTask(1);
    run->wear({102, 202, 301});
    ASSERT_TRUE(run->tasks()->checkTask(1));
    ASSERT_EQ(run->tasks()->getTaskById(1)->score(), 3);

    // Slots 1 and 2 are back at the snapshot, so only 301 still counts: 1 item, below the 2
    // needed.
    run->wear({101, 201});  // two slots back as they were: one series item left
    // With the file removed, the status read next can only come from a save written by this
    // failing check.
    std::filesystem::remove(savePath());
    EXPECT_FALSE(run->tasks()->checkTask(1));
    EXPECT_EQ(run->tasks()->getTaskById(1)->score(), 3);
    EXPECT_EQ(savedStatuses(), (Status{2, 0, 0}));
}

TEST_F(TaskControlTest, AcceptingTakesAPrivateSnapshotOfTheOutfit) {
    auto run = start();
    run->wear({301});
    run->tasks()->receiveTask(1);
    run->wear({102});

    const auto snapshot = saved(JLocalDatas::LOCAL_DATA_TASK).at(0).at(1).asArray();
    ASSERT_TRUE(snapshot);
    // The snapshot is indexed by slot: slot 0 is a hole, and slots 1 to 3 hold what was worn at
    // accepting, even though slot 1 has since changed to 102.
    EXPECT_EQ(snapshot->getIndex(1).toInt32(), 101);  // as worn when accepted, not as worn now
    EXPECT_EQ(snapshot->getIndex(2).toInt32(), 201);
    EXPECT_EQ(snapshot->getIndex(3).toInt32(), 301);
    EXPECT_TRUE(snapshot->isHole(0));
    EXPECT_EQ(run->player()->clothesId()->getIndex(1).toInt32(), 102);
}

TEST_F(TaskControlTest, SubmittingPaysOnceAndUnlocksTheNextTask) {
    auto run = start();
    const int coins = run->bag()->money();
    run->tasks()->receiveTask(1);
    run->wear({102, 202});  // 20 coins
    ASSERT_TRUE(run->tasks()->checkTask(1));
    // The reward of 100 is paid, task 1 becomes submitted and task 2 offered, and both the task
    // record and the bag's money are saved.
    run->tasks()->submitTask(1);
    EXPECT_EQ(run->bag()->money(), coins - 20 + 100);
    EXPECT_EQ(statuses(*run), (Status{4, 1, 0}));
    EXPECT_EQ(run->tasks()->getTaskCompleteNum(), 1);
    EXPECT_EQ(savedStatuses(), (Status{4, 1, 0}));
    EXPECT_EQ(saved(JLocalDatas::LOCAL_DATA_BAG).get("money").toInt32(), coins - 20 + 100);

    // A second dialog of the same task, still showing its submit button.
    run->tasks()->submitTask(1);
    EXPECT_EQ(run->bag()->money(), coins - 20 + 100);
    EXPECT_EQ(statuses(*run), (Status{4, 1, 0}));
    // Nor can a stale accept button take a submitted task back.
    run->tasks()->receiveTask(1);
    EXPECT_EQ(statuses(*run), (Status{4, 1, 0}));
}

TEST_F(TaskControlTest, OnlyAnAcceptableTaskIsReceived) {
    auto run = start();
    run->tasks()->receiveTask(2);  // locked
    EXPECT_EQ(statuses(*run), (Status{1, 0, 0}));
    run->tasks()->receiveTask(1);
    run->wear({102});
    // Accepting again keeps the first snapshot of 101 and 201, so 102 and 202 make two changed
    // slots and the check passes. A new snapshot taken now would hold 102 and leave one slot.
    run->tasks()->receiveTask(1);  // running: the snapshot stays the first one
    run->wear({202});
    EXPECT_TRUE(run->tasks()->checkTask(1));
}

TEST_F(TaskControlTest, SubmittingTheLastTaskPaysAndChangesNoOtherTask) {
    seedSave({{JLocalDatas::LOCAL_DATA_TASK,
               taskRecord({taskRecord({4, nullptr}), taskRecord({4, nullptr}), taskRecord({1, nullptr})})}});
    auto run = start();
    run->tasks()->receiveTask(3);
    run->wear({102});
    ASSERT_TRUE(run->tasks()->checkTask(3));
    const int coins = run->bag()->money();
    run->tasks()->submitTask(3);
    // With no task after the last, only its reward of 150 changes anything.
    EXPECT_EQ(run->bag()->money(), coins + 150);
    EXPECT_EQ(statuses(*run), (Status{4, 4, 4}));
    EXPECT_EQ(savedStatuses(), (Status{4, 4, 4}));
    EXPECT_EQ(run->tasks()->getTaskCompleteNum(), 3);
}

TEST_F(TaskControlTest, ARestartKeepsStatusesAndSnapshotsButNotScores) {
    auto run = start();
    run->tasks()->receiveTask(1);
    run->wear({102, 202, 301});
    ASSERT_TRUE(run->tasks()->checkTask(1));
    run->tasks()->submitTask(1);
    run->tasks()->receiveTask(2);  // snapshot: 102, 202, 301 on the model
    run.reset();

    run = start();
    // Statuses come back as saved, but task 1's score of 3 does not.
    EXPECT_EQ(statuses(*run), (Status{4, 2, 0}));
    EXPECT_EQ(run->tasks()->getTaskById(1)->score(), 0);
    // The model comes back dressed as saved, so nothing differs from task 2's snapshot yet.
    EXPECT_FALSE(run->tasks()->checkTask(2));
    run->wear({104});
    // 104 is series 1 in a changed slot: 1 of task 2's minimum of 1, so the score is 1.
    EXPECT_TRUE(run->tasks()->checkTask(2));
    EXPECT_EQ(run->tasks()->getTaskById(2)->score(), 1);
}

TEST_F(TaskControlTest, ASaveThatIsNoListStartsAfresh) {
    // A task record that is a string instead of a list gives the first-start statuses.
    seedSave({{JLocalDatas::LOCAL_DATA_TASK, "damaged"}});
    auto run = start();
    EXPECT_EQ(statuses(*run), (Status{1, 0, 0}));
}

TEST_F(TaskControlTest, ARunningTaskWithoutASnapshotComparesWithAnEmptyOutfit) {
    // Task 1 is running with a snapshot that is not a list.
    seedSave({{JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({2, "not a list"})})}});
    auto run = start();
    EXPECT_EQ(statuses(*run), (Status{2, 0, 0}));
    EXPECT_FALSE(run->tasks()->checkTask(1));  // 101 and 201 are of series 1
    run->wear({102, 202});
    EXPECT_TRUE(run->tasks()->checkTask(1));
}

TEST_F(TaskControlTest, ATaskOfUnknownKindIsLeftOutAndTheOthersKeepTheirPlaces) {
    // Task 2 is given taskType 7. Its saved entry carries a snapshot that must survive untouched.
    useData(wardrobe(), {{1, 2, 2, 4, 100}, {2, 1, 1, 4, 120, 1, 7}, {3, 2, 1, 3, 150}}, {{1, 1, "", 1}});
    const rt::Value keptElement = taskRecord({1, taskRecord({nullptr, 5})});
    seedSave({{JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({1, nullptr}), keptElement})}});
    TraceCapture trace;
    auto run = start();
    EXPECT_EQ(trace.count("unknown taskType 7"), 1u) << trace.text();
    EXPECT_EQ(run->tasks()->MAX_TASK(), 3);
    // The unknown kind is traced once and left without a task, while the count stays at the 3
    // records.
    EXPECT_EQ(run->tasks()->getTaskById(2), nullptr);
    ASSERT_TRUE(run->tasks()->getTaskById(3));
    EXPECT_EQ(run->tasks()->getTaskById(3)->taskMoney(), 150);

    run->tasks()->receiveTask(1);
    run->wear({102, 202});
    ASSERT_TRUE(run->tasks()->checkTask(1));
    run->tasks()->submitTask(1);
    EXPECT_TRUE(run->tasks()->getTaskById(3)->isAcceptable());  // the chain steps over task 2

    const auto record = saved(JLocalDatas::LOCAL_DATA_TASK).asArray();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->length(), 3u);
    EXPECT_EQ(record->getIndex(1).at(0).toInt32(), 1);
    EXPECT_EQ(record->getIndex(1).at(1).at(1).toInt32(), 5);  // written back as it came
    // Task 3 becomes offered after task 1 is submitted.
    EXPECT_EQ(record->getIndex(2).at(0).toInt32(), 1);
}

// Task tables whose ids repeat, skip or come out of order: the list has one
// place per id up to the record count, a repeated id is its later record, and
// an id without a record has no task.
TEST_F(TaskControlTest, TasksAreFoundByTheirIdWhateverTheFileOrder) {
    struct Case {
        const char* what;
        std::vector<TaskRec> table;
        std::vector<int> moneyById;  // ids 1 to the record count and one beyond; -1: no task
    };
    // With a repeated id the later record wins, so task 2 pays 130. Ids run only up to the record
    // count, so in the skipped case id 4 has no task although a record names it, and id 2, which
    // no record names, has none either.
    const std::vector<Case> cases = {
        {"in order", {{1, 2, 2, 4, 100}, {2, 1, 1, 4, 120}, {3, 2, 1, 3, 150}}, {100, 120, 150, -1}},
        {"out of order", {{3, 2, 1, 3, 150}, {1, 2, 2, 4, 100}, {2, 1, 1, 4, 120}}, {100, 120, 150, -1}},
        {"a repeated id", {{1, 2, 2, 4, 100}, {2, 1, 1, 4, 120}, {2, 1, 1, 4, 130}}, {100, 130, -1, -1}},
        {"a skipped id", {{1, 2, 2, 4, 100}, {3, 2, 1, 3, 150}, {4, 1, 1, 4, 170}}, {100, -1, 150, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useData(wardrobe(), c.table, {{1, 1, "", 1}});
        auto run = start();
        std::vector<int> money;
        for (int id = 1; id <= run->tasks()->MAX_TASK() + 1; ++id) {
            const auto task = run->tasks()->getTaskById(id);
            money.push_back(task ? task->taskMoney() : -1);
        }
        EXPECT_EQ(money, c.moneyById);
        // Ids start at 1, so id 0 finds nothing.
        EXPECT_EQ(run->tasks()->getTaskById(0), nullptr);
    }
}

TEST_F(TaskControlTest, AFullCountOfZeroGivesAPassFiveStars) {
    // The task needs 1 item and its full count is 0, so one series-2 item passes and gives 5
    // stars.
    useData(wardrobe(), {{1, 2, 1, 0, 100}}, {{1, 1, "", 1}});
    auto run = start();
    run->tasks()->receiveTask(1);
    run->wear({102});
    EXPECT_TRUE(run->tasks()->checkTask(1));
    EXPECT_EQ(run->tasks()->getTaskById(1)->score(), 5);
}

}  // namespace
}  // namespace marbek::testing

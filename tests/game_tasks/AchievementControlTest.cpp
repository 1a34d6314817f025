// The achievements on small tables: progress pairs and completion from the
// live bag and task list, latching, zero needed values, the reward flags of
// the save, and records of an unknown kind.
#include <gtest/gtest.h>

#include "game/achievement/JAbsAchievement.h"
#include "game/achievement/JAchievementClothing.h"
#include "game_tasks/GameFixture.h"
#include "support/TraceCapture.h"

namespace marbek::testing {
namespace {

// 1: one task; 2: own 202, 301 and 401; 3: own four items; 4 and 5: nothing needed.
std::vector<AchRec> goals() {
    // The unknown-kind test below shows that the first field is the id and the second the kind:
    // ids 4 and 5 need nothing, which gives the zero-needed cases.
    return {{1, 1, "", 1, 0, 50}, {2, 2, "202,301,401", 0, 0, 0}, {3, 3, "", 0, 4, 30},
            {4, 1, "", 0, 0, 10},  {5, 3, "", 0, 0, 0}};
}

// Progress as the tests see it. The defaulted equality lets one EXPECT_EQ compare all three
// fields, and the stream operator prints a failure as "2/4" or "4/4 complete".
struct Seen {
    int reached, needed;
    bool complete;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.reached << "/" << s.needed << (s.complete ? " complete" : "");
}

class AchievementControlTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useData(wardrobe(), threeTasks(), goals());
    }
    // A missing id gives {-1, -1, false}, which no real achievement can match. Otherwise it reads
    // index 0 as reached and index 1 as needed from the progress array.
    static Seen seen(Game& run, int id) {
        auto a = run.achievements()->getAchievementById(id);
        if (!a) return {-1, -1, false};
        auto p = a->progress();
        return {p->getIndex(0).toInt32(), p->getIndex(1).toInt32(), a->isComplete()};
    }
};

// Traced from the starting bag of two items: goal 3 reads 2/4, and buying 202 and 301 brings it to
// 4/4. Goal 2 counts only its listed ids, so it reads 2/3 after those purchases and 3/3 after 401.
TEST_F(AchievementControlTest, ProgressAndCompletionFollowTheBagAndTheTasks) {
    auto run = start();  // the bag holds 101 and 201
    EXPECT_EQ(seen(*run, 1), (Seen{0, 1, false}));
    EXPECT_EQ(seen(*run, 2), (Seen{0, 3, false}));
    EXPECT_EQ(seen(*run, 3), (Seen{2, 4, false}));
    EXPECT_EQ(seen(*run, 4), (Seen{0, 0, true}));  // nothing needed: complete at the first read
    EXPECT_EQ(seen(*run, 5), (Seen{2, 0, true}));

    run->bag()->buyClothing(202);
    run->bag()->buyClothing(301);
    EXPECT_EQ(seen(*run, 2), (Seen{2, 3, false}));
    EXPECT_EQ(seen(*run, 3), (Seen{4, 4, true}));
    run->bag()->buyClothing(401);
    run->bag()->buyClothing(102);
    EXPECT_EQ(seen(*run, 2), (Seen{3, 3, true}));
    EXPECT_EQ(seen(*run, 3), (Seen{6, 4, true}));  // reached may pass needed

    // The task has to pass checkTask while the listed clothes are worn before submitTask counts it
    // toward goal 1.
    run->tasks()->receiveTask(1);
    run->wear({102, 202});
    ASSERT_TRUE(run->tasks()->checkTask(1));
    run->tasks()->submitTask(1);
    EXPECT_EQ(seen(*run, 1), (Seen{1, 1, true}));

    auto listed = std::dynamic_pointer_cast<JAchievementClothing>(run->achievements()->getAchievementById(2));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->clothingId()->join(","), "202,301,401");
    EXPECT_EQ(listed->name(), "goal 2");
    EXPECT_EQ(listed->describe(), "text 2");
    EXPECT_EQ(listed->money(), 0);
}

// Completion is kept on the achievement object itself. Progress falls back to 0 when the task list
// is rebuilt, yet isComplete stays true; only a new start() builds fresh objects that work it out
// again.
TEST_F(AchievementControlTest, CompletionOnceSeenStaysForTheRun) {
    seedSave({{JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({4, nullptr}), taskRecord({1, nullptr})})}});
    auto run = start();
    auto goal = run->achievements()->getAchievementById(1);
    ASSERT_TRUE(goal->isComplete());

    // The task list built again from a save with nothing done.
    run->store()->pushData(JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({1, nullptr})}));
    run->tasks()->initTask();
    EXPECT_EQ(run->tasks()->getTaskCompleteNum(), 0);
    EXPECT_EQ(goal->progress()->getIndex(0).toInt32(), 0);
    EXPECT_TRUE(goal->isComplete());

    // After a restart it is worked out anew.
    run.reset();
    run = start();
    EXPECT_FALSE(run->achievements()->getAchievementById(1)->isComplete());
}

// The saved flags fill the achievements by position, and the missing ones default to false.
// saveData then writes back all five. A saved value that is not an array leaves every flag false.
TEST_F(AchievementControlTest, RewardFlagsComeFromTheSaveAndGoBackUnchanged) {
    auto flags = [](Game& run) {
        std::vector<bool> out;
        for (int id = 1; id <= 5; ++id) out.push_back(run.achievements()->getAchievementById(id)->isMoney());
        return out;
    };
    {
        auto run = start();
        EXPECT_EQ(flags(*run), std::vector<bool>(5, false));
    }
    seedSave({{JLocalDatas::LOCAL_DATA_ACHIEVEMENT, rt::Array::make({true, false, true})}});
    auto run = start();
    EXPECT_EQ(flags(*run), (std::vector<bool>{true, false, true, false, false}));
    run->achievements()->saveData();
    EXPECT_EQ(saved(JLocalDatas::LOCAL_DATA_ACHIEVEMENT).asArray()->join(","), "true,false,true,false,false");
    run.reset();

    seedSave({{JLocalDatas::LOCAL_DATA_ACHIEVEMENT, "damaged"}});
    run = start();
    EXPECT_EQ(flags(*run), std::vector<bool>(5, false));
}

// Kind 9 is traced once and builds no achievement, yet its saved flag (true) is written back in
// its place. Goal 3 needs 2, and the bag's two items complete it.
TEST_F(AchievementControlTest, ARecordOfUnknownKindIsLeftOutAndItsFlagKept) {
    useData(wardrobe(), threeTasks(), {{1, 1, "", 1}, {2, 9, ""}, {3, 3, "", 0, 2}});
    seedSave({{JLocalDatas::LOCAL_DATA_ACHIEVEMENT, rt::Array::make({false, true, false})}});
    TraceCapture trace;
    auto run = start();
    EXPECT_EQ(trace.count("unknown type 9"), 1u) << trace.text();
    EXPECT_EQ(run->achievements()->getAchievementById(2), nullptr);
    ASSERT_TRUE(run->achievements()->getAchievementById(3));
    EXPECT_EQ(seen(*run, 3), (Seen{2, 2, true}));
    run->achievements()->saveData();
    EXPECT_EQ(saved(JLocalDatas::LOCAL_DATA_ACHIEVEMENT).asArray()->join(","), "false,true,false");
}

}  // namespace
}  // namespace marbek::testing

// The task list, the task dialog and the achievement list on a 640 x 1136
// stage with the art loaded, driven by touches as a player drives them. The
// renders are kept as PNGs under the build folder (game_tasks-renders/).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/system/JConfig.h"
#include "game/achievement/JAchievementControl.h"
#include "game/task/JAbsTask.h"
#include "game/ui/task/JUI_Achievement.h"
#include "game/ui/task/JUI_Task.h"
#include "game_tasks/GameFixture.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Rectangle.h"
#include "rt/display/TextField.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/pictures/PictureCache.h"
#include "rt/render/Renderer.h"
#include "rt/system/Device.h"

namespace marbek::testing {
namespace {

std::vector<TaskRec> tasks(int n) {
    std::vector<TaskRec> out;
    // Each task is of series 2 with 2 items to pass and 4 for full stars, pays 100 plus its id,
    // and has a star count that cycles through 1 to 5, so task 3 has 3 stars and task 6 has 1.
    for (int i = 1; i <= n; ++i) out.push_back({i, 2, 2, 4, 100 + i, (i - 1) % 5 + 1});
    return out;
}

std::vector<AchRec> goals(int n) {
    std::vector<AchRec> out;
    // Goal i is of type 1 with no clothing id, asks for i tasks done, and pays 10 coins.
    for (int i = 1; i <= n; ++i) out.push_back({i, 1, "", i, 0, 10});
    return out;
}

class ScreensTest : public GameTest {
protected:
    // Raised by every close callback made by onClose, for the task list and the achievement list
    // alike, so a test can count how many screens closed through their callback.
    int closed = 0;

    void SetUp() override {
        GameTest::SetUp();
        // A tall phone: the layers stand at scale 1, stage and design frame agree.
        JConfig::STAGE_WIDTH = 640;
        JConfig::STAGE_HEIGTH = 1136;
        JConfig::STAGE_ASPECT_RATIO = 4;
        stage->setInputMode(rt::Stage::InputMode::Touch);
    }

    rt::FunctionPtr onClose() {
        // A new callback is made for each screen opened, but all of them raise the same counter.
        return rt::fn([this] { ++closed; });
    }
    std::shared_ptr<JUI_Task> openTasks(Game& game) {
        auto screen = openScreen<JUI_Task>(game.data, game.view, game.ctrl, "TaskView", onClose());
        return screen;
    }
    std::shared_ptr<JUI_Achievement> openAchievements(Game& game) {
        auto screen = openScreen<JUI_Achievement>(game.data, game.view, game.ctrl, "AchievementView", onClose());
        return screen;
    }

    // Presses at the start point, makes one move, releases at the end point, and then has the
    // stage process the queued events, so their effects can be checked as soon as this returns. A
    // tap is a touch whose start and end are the same point.
    void touch(double x0, double y0, double x1, double y1) {
        stage->pointerDown(x0, y0);
        stage->pointerMove(x1, y1);
        stage->pointerUp(x1, y1);
        stage->processInput();
    }
    // A tap on the middle of an object as the stage shows it.
    void tap(const std::shared_ptr<rt::DisplayObject>& o) {
        ASSERT_TRUE(o);
        // The bounds are taken in stage coordinates, so the tap lands where the object shows
        // whatever layers, offsets or scales lie above it.
        auto r = o->getBounds(stage);
        touch(r->x + r->width / 2, r->y + r->height / 2, r->x + r->width / 2, r->y + r->height / 2);
    }
    // A horizontal swipe over the empty foot of the screen.
    void swipe(double dx) { touch(300, 1000, 300 + dx, 1000); }
    // Half a second of slides and then some; the system manager's frame
    // handler runs the controller manager's update list each frame.
    void settle(Game& game) {
        // Each of the 60 frames pumps the loop once and then runs the controller manager's update
        // list, so page slides advance in step with the frames.
        for (int i = 0; i < 60; ++i) {
            pumpFrames(1);
            game.ctrl->frameUpdate();
        }
    }

    static std::string text(const std::shared_ptr<rt::DisplayObjectContainer>& clip, const char* name) {
        auto t = clip->child<rt::TextField>(name);
        // A missing field yields a readable placeholder, so an expectation fails with its name
        // instead of the test touching a null pointer.
        return t ? t->text() : "<no " + std::string(name) + ">";
    }
    static std::shared_ptr<rt::MovieClip> clip(const std::shared_ptr<rt::DisplayObjectContainer>& c, const char* name) {
        return c->child<rt::MovieClip>(name);
    }
    // The screens on the UI layer, bottom to top.
    std::vector<std::shared_ptr<rt::DisplayObjectContainer>> screens(Game& game) {
        std::vector<std::shared_ptr<rt::DisplayObjectContainer>> out;
        auto layer = game.ctrl->CtnControl()->uiLayer();
        for (int i = 0; i < layer->numChildren(); ++i)
            out.push_back(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(layer->getChildAt(i)));
        return out;
    }
    // The names of the dialog's buttons that show.
    static std::vector<std::string> buttonsShown(const std::shared_ptr<rt::DisplayObjectContainer>& dialog) {
        std::vector<std::string> out;
        // The fixed order here is the order of the expected vectors in the tests. A button counts
        // only when it exists and is visible.
        for (const char* b : {"btn_yes", "btn_back2", "btn_submit", "btn_no", "btn_back"})
            if (auto o = dialog->getChildByName(b); o && o->visible()) out.push_back(b);
        return out;
    }
    std::shared_ptr<rt::Sprite> bar(const std::shared_ptr<JUI_Task>& list, int id) {
        // A bar is found by its name, task_ followed by the task id, among the children of the
        // list's holder.
        return list->ctn()->child<rt::Sprite>("task_" + std::to_string(id));
    }

    void render(const std::string& name) {
        rt::Renderer renderer;
        renderer.renderStage(*stage, 640, 1136);
        const std::string dir = std::filesystem::current_path().string() + "/game_tasks-renders";
        std::filesystem::create_directories(dir);
        // A failed write counts as a test failure without stopping the test.
        EXPECT_NO_THROW(rt::image::writePngFile(dir + "/" + name + ".png", renderer.frame()));
    }
};

// The number of records, the bars expected on each page checked in turn, and the page count shown
// after the slash in the page text.
struct PageCase {
    int items;
    std::vector<int> barsPerPage;
    int pages;
};

TEST_F(ScreensTest, TaskPagesHoldFiveBarsAndCountTheTrailingEmptyPage) {
    // The page count is the record count divided by 5 plus one: 12 records give 2 + 1 = 3 pages of
    // 5, 5 and 2 bars, and 10 give 2 + 1 = 3 with the third page empty.
    for (const PageCase& c : std::vector<PageCase>{{12, {5, 5, 2}, 3}, {10, {5, 5, 0}, 3}, {3, {3}, 1}}) {
        SCOPED_TRACE(std::to_string(c.items) + " tasks");
        useData(wardrobe(), tasks(c.items), goals(1));
        auto game = start();
        auto list = openTasks(*game);
        for (int page = 0; page < static_cast<int>(c.barsPerPage.size()); ++page) {
            list->showTaskPage(page, 0);
            EXPECT_EQ(text(list->model(), "taskPageText"), std::to_string(page + 1) + "/" + std::to_string(c.pages));
            const auto& bars = list->taskViewList();
            ASSERT_EQ(static_cast<int>(bars.size()), c.barsPerPage[size_t(page)]);
            for (size_t i = 0; i < bars.size(); ++i) {
                // The bar at place i on page p is task p * 5 + i + 1, so place 2 of page 1 is
                // task_8.
                EXPECT_EQ(bars[i]->name(), "task_" + std::to_string(page * 5 + int(i) + 1));
                // The bars stack down the page 10 pixels apart, so with bars h high the third
                // stands at 2 * (h + 10).
                EXPECT_EQ(bars[i]->y(), i * (bars[0]->height() + 10));
                EXPECT_EQ(bars[i]->x(), 0);
            }
        }
        // The list is closed before the next case starts a new run on other tables.
        list->deleteMe();
    }
}

TEST_F(ScreensTest, SwipesOfTwentyPixelsTurnThePageAndWrapAround) {
    useData(wardrobe(), tasks(12), goals(1));
    auto game = start();
    auto list = openTasks(*game);
    struct Step {
        double dx;
        int page;
    };
    // A swipe shorter than 20 pixels leaves the page alone. A left swipe of 20 or more turns to
    // the next page and a right one to the one before, wrapping at both ends: from page 0, +20
    // goes to page 2, and from page 2, -20 goes back to page 0.
    for (const Step& s : std::vector<Step>{{19, 0}, {-19, 0}, {20, 2}, {-20, 0}, {-25, 1}, {-20, 2}, {-20, 0}}) {
        SCOPED_TRACE("swipe " + std::to_string(int(s.dx)));
        swipe(s.dx);
        settle(*game);
        EXPECT_EQ(list->pageIndex(), s.page);
        EXPECT_EQ(text(list->model(), "taskPageText"), std::to_string(s.page + 1) + "/3");
        EXPECT_EQ(list->taskViewList().front()->name(), "task_" + std::to_string(s.page * 5 + 1));
        // The new bars have slid home; the old ones have left the holder.
        EXPECT_EQ(list->taskViewList().front()->x(), 0);
        EXPECT_EQ(list->leavingBars(), 0u);
        // Any bar left over from the page before would raise this count above the bars plus the
        // one mask.
        EXPECT_EQ(static_cast<size_t>(list->ctn()->numChildren()), list->taskViewList().size() + 1);  // and the mask
    }
    EXPECT_EQ(screens(*game).size(), 1u);  // only the list: no dialog opened
}

// The library pictures a screen shows are decoded when it is first drawn and
// kept: the same screen opened again (and the other list, which shows the
// same frame) draws from the pixels decoded the first time.
TEST_F(ScreensTest, AScreenOpenedAgainDecodesNoPictureAgain) {
    useData(wardrobe(), tasks(12), goals(7));
    auto game = start();
    rt::PictureCache& cache = rt::PictureCache::instance();
    rt::Renderer renderer;
    auto draw = [&] {
        renderer.renderStage(*stage, 640, 1136);
        cache.endFrame();
    };
    draw();
    // Decodes counted before the list opens, so that only the list's pictures count in the next
    // reading.
    const uint64_t beforeList = cache.decodes();
    auto list = openTasks(*game);
    settle(*game);
    draw();
    const uint64_t afterList = cache.decodes();
    // Without at least one decode on the first opening, the equality checked on later openings
    // would prove nothing.
    EXPECT_GT(afterList, beforeList) << "the task list drew no library picture";
    tap(list->model()->getChildByName("btn_back"));
    settle(*game);
    draw();
    ASSERT_EQ(closed, 1);

    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE("opening " + std::to_string(again + 2));
        list = openTasks(*game);
        settle(*game);
        draw();
        // The two later openings must leave the count exactly where the first opening left it.
        EXPECT_EQ(cache.decodes(), afterList);
        tap(list->model()->getChildByName("btn_back"));
        settle(*game);
        draw();
    }
}

TEST_F(ScreensTest, OnTheDesktopTheMouseDrivesTheLists) {
    rt::setCurrentDevice(rt::DeviceProfile::named("desktop"));
    stage->setInputMode(rt::Stage::InputMode::Mouse);
    useData(wardrobe(), tasks(12), goals(7));
    auto game = start();
    auto list = openTasks(*game);
    swipe(-30);
    // A 30-pixel left drag of the mouse turns the page as a touch swipe does.
    EXPECT_EQ(list->pageIndex(), 1);
    // Going straight back to the first page puts task_1's bar in the holder for the tap.
    list->showTaskPage(0, 0);
    tap(bar(list, 1));
    ASSERT_EQ(screens(*game).size(), 2u);
    tap(screens(*game).back()->getChildByName("btn_back2"));
    EXPECT_EQ(screens(*game).size(), 1u);
    tap(list->model()->getChildByName("btn_back"));
    EXPECT_EQ(closed, 1);

    auto achievements = openAchievements(*game);
    // With 7 goals there are 2 pages, so a right drag from page 0 wraps round to page 1.
    swipe(30);
    EXPECT_EQ(achievements->pageIndex(), 1);
}

TEST_F(ScreensTest, ATaskIsAcceptedCompletedAndSubmittedThroughItsDialog) {
    auto game = start();
    const int coins = game->bag()->money();
    auto list = openTasks(*game);
    // The open list is counted here, so a dialog makes base + 1 screens and closing the list
    // leaves base - 1.
    const size_t base = screens(*game).size();
    // At a first start only task 1 is offered: its bar takes taps, task 2's bar shows the
    // not-activated stamp, and task 3's star clip stands at its star count of 3.
    EXPECT_TRUE(bar(list, 1)->mouseEnabled());
    EXPECT_FALSE(bar(list, 2)->mouseEnabled());
    EXPECT_TRUE(clip(bar(list, 2), "notactivate")->visible());
    EXPECT_FALSE(clip(bar(list, 1), "complete")->visible());
    EXPECT_EQ(clip(bar(list, 3), "star")->currentFrame(), 3);
    render("task-list");

    tap(bar(list, 1));
    ASSERT_EQ(screens(*game).size(), base + 1);
    auto dialog = screens(*game).back();
    // An offered task's dialog shows accept and close, with the first description and the reward.
    EXPECT_EQ(buttonsShown(dialog), (std::vector<std::string>{"btn_yes", "btn_back2"}));
    EXPECT_EQ(text(dialog, "taskNameText"), "task 1");
    EXPECT_EQ(text(dialog, "taskDescribeText"), "offer 1");
    EXPECT_EQ(text(dialog, "taskMoney"), "100");
    render("task-dialog-accept");
    tap(dialog->getChildByName("btn_yes"));
    EXPECT_EQ(screens(*game).size(), base);
    EXPECT_TRUE(game->tasks()->getTaskById(1)->isActivate());
    EXPECT_TRUE(bar(list, 1)->mouseEnabled());

    tap(bar(list, 1));  // nothing changed yet: the check fails
    dialog = screens(*game).back();
    EXPECT_EQ(buttonsShown(dialog), (std::vector<std::string>{"btn_back"}));
    EXPECT_EQ(text(dialog, "taskDescribeText"), "running 1");
    tap(dialog->getChildByName("btn_back"));
    EXPECT_EQ(screens(*game).size(), base);

    // These three series-2 items change three slots from the snapshot of 101 and 201, which gives
    // a passing check with a score of 3.
    game->wear({102, 202, 301});  // 30 coins
    tap(bar(list, 1));
    dialog = screens(*game).back();
    EXPECT_EQ(buttonsShown(dialog), (std::vector<std::string>{"btn_submit", "btn_no"}));
    render("task-dialog-submit");
    tap(dialog->getChildByName("btn_submit"));
    EXPECT_EQ(screens(*game).size(), base);
    // The 30 coins spent on clothes, then the reward of 100 paid on submitting.
    EXPECT_EQ(game->bag()->money(), coins - 30 + 100);
    // The bars were refreshed when the dialog closed.
    EXPECT_TRUE(clip(bar(list, 1), "complete")->visible());
    // The stamp's frame here matches the score of 3 reached in this run.
    EXPECT_EQ(clip(bar(list, 1), "complete")->currentFrame(), 3);
    EXPECT_FALSE(bar(list, 1)->mouseEnabled());
    // Submitting task 1 unlocks task 2, whose bar loses its stamp and starts taking taps.
    EXPECT_FALSE(clip(bar(list, 2), "notactivate")->visible());
    EXPECT_TRUE(bar(list, 2)->mouseEnabled());
    render("task-list-submitted");

    tap(bar(list, 1));  // a complete task takes no taps
    EXPECT_EQ(screens(*game).size(), base);
    tap(list->model()->getChildByName("btn_back"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(screens(*game).size(), base - 1);
    swipe(-40);  // the stage no longer turns a closed list's pages
    EXPECT_EQ(list->pageIndex(), 0);

    // The goal of one task is reached.
    auto goalBar = [&](const std::shared_ptr<JUI_Achievement>& a) { return a->ctn()->child<rt::Sprite>("achievement_1"); };
    auto achievements = openAchievements(*game);
    ASSERT_TRUE(goalBar(achievements));
    EXPECT_EQ(text(goalBar(achievements), "progressText"), "1/1");
    EXPECT_TRUE(clip(goalBar(achievements), "complete")->visible());
    achievements->deleteMe();
    // The run is destroyed before start() builds the next one on the same storage folder.
    game.reset();

    // After a restart the stamp shows at its first frame: the score is not kept.
    game = start();
    // The money comes back from the save.
    EXPECT_EQ(game->bag()->money(), coins - 30 + 100);
    list = openTasks(*game);
    EXPECT_TRUE(clip(bar(list, 1), "complete")->visible());
    EXPECT_EQ(clip(bar(list, 1), "complete")->currentFrame(), 1);
    EXPECT_TRUE(bar(list, 2)->mouseEnabled());
    list->deleteMe();
    achievements = openAchievements(*game);
    EXPECT_EQ(text(goalBar(achievements), "progressText"), "1/1");
    EXPECT_TRUE(clip(goalBar(achievements), "complete")->visible());
}

TEST_F(ScreensTest, ADialogForATaskWithNothingToOfferStillCloses) {
    // Task 1 starts with status 3 and no snapshot, so its dialog gives the third description and
    // offers only the close button.
    seedSave({{JLocalDatas::LOCAL_DATA_TASK, taskRecord({taskRecord({3, nullptr})})}});
    auto game = start();
    auto list = openTasks(*game);
    tap(bar(list, 1));
    auto dialog = screens(*game).back();
    EXPECT_EQ(text(dialog, "taskDescribeText"), "stuck 1");
    EXPECT_EQ(buttonsShown(dialog), (std::vector<std::string>{"btn_back"}));
}

TEST_F(ScreensTest, AchievementPagesAndBars) {
    // The rule for tasks holds here too: 7 goals give pages of 5 and 2, and 5 give a full page and
    // an empty second one, 2 pages either way.
    for (const PageCase& c : std::vector<PageCase>{{7, {5, 2}, 2}, {5, {5, 0}, 2}}) {
        SCOPED_TRACE(std::to_string(c.items) + " achievements");
        useData(wardrobe(), threeTasks(), goals(c.items));
        auto game = start();
        auto list = openAchievements(*game);
        for (int page = 0; page < static_cast<int>(c.barsPerPage.size()); ++page) {
            list->showTaskPage(page, 0);
            EXPECT_EQ(text(list->model(), "taskPageText"), std::to_string(page + 1) + "/" + std::to_string(c.pages));
            ASSERT_EQ(static_cast<int>(list->achievementViewList().size()), c.barsPerPage[size_t(page)]);
        }
        swipe(-20);  // from the last page round to the first
        settle(*game);
        EXPECT_EQ(list->pageIndex(), 0);
        EXPECT_EQ(list->leavingBars(), 0u);
        list->deleteMe();
        // deleteMe also runs the close callback, so the counter is set back to zero for the next
        // case.
        EXPECT_EQ(closed, 1);
        closed = 0;
    }
}

TEST_F(ScreensTest, AnAchievementBarShowsItsProgressRewardAndCompletion) {
    // Three tasks done; goals of 10, 3 and 0 tasks, with and without a reward.
    useData(wardrobe(), threeTasks(), {{1, 1, "", 10, 0, 0}, {2, 1, "", 3, 0, 80}, {3, 1, "", 0, 0, 5}});
    // Status 4 is what submitting gives in these tests, so all three tasks count as finished.
    seedSave({{JLocalDatas::LOCAL_DATA_TASK,
               taskRecord({taskRecord({4, nullptr}), taskRecord({4, nullptr}), taskRecord({4, nullptr})})}});
    auto game = start();
    auto list = openAchievements(*game);
    render("achievements");
    struct Want {
        const char* progress;
        double barX;
        int rewardsFrame;
        bool complete;
    };
    // A goal that is met, or that asks for 0 tasks, shows its bar at x 0 and its complete stamp.
    // The goal with no money shows its reward clip at frame 2 and the others at frame 1.
    const std::vector<Want> want = {{"3/10", -182, 2, false}, {"3/3", 0, 1, true}, {"3/0", 0, 1, true}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("achievement " + std::to_string(i + 1));
        auto b = list->ctn()->child<rt::Sprite>("achievement_" + std::to_string(i + 1));
        ASSERT_TRUE(b);
        EXPECT_EQ(text(b, "achievementName"), "goal " + std::to_string(i + 1));
        EXPECT_EQ(text(b, "describe"), "text " + std::to_string(i + 1));
        EXPECT_EQ(text(b, "progressText"), want[i].progress);
        EXPECT_NEAR(clip(b, "progressBar")->getChildByName("bar")->x(), want[i].barX, 0.05);
        EXPECT_EQ(clip(b, "rewards")->currentFrame(), want[i].rewardsFrame);
        EXPECT_EQ(clip(b, "complete")->visible(), want[i].complete);
    }
    tap(list->model()->getChildByName("btn_back"));
    EXPECT_EQ(closed, 1);
    // Closing through the back button also drops the screen's view.
    EXPECT_EQ(list->model(), nullptr);
}

}  // namespace
}  // namespace marbek::testing

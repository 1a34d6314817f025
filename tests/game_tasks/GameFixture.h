#pragma once
// The game's state without its screens: small data tables written as XML
// texts, a private storage folder for the save file, and "runs" of the game
// (the three managers wired as start-up wires them, the bag, the model's
// record, the tasks and the achievements built as play begins). A second run
// on the same folder is a restart.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/JClothingDatas.h"
#include "framework/system/JLocalControl.h"
#include "framework/data/JLocalDatas.h"
#include "framework/data/JTaskDatas.h"
#include "framework/system/JViewManager.h"
#include "game/achievement/JAchievementControl.h"
#include "game/achievement/JAchievementDatas.h"
#include "game/item/JBagControl.h"
#include "game/player/JPlayerControl.h"
#include "game/player/JPlayerDatas.h"
#include "game/task/JTaskControl.h"
#include "framework/system/JCtnControl.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "rt/core/Function.h"
#include "rt/display/Sprite.h"
#include "rt/display/Stage.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/AtomicWriter.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/system/Loop.h"
#include "support/ClothingXml.h"
#include "support/GameStage.h"
#include "support/LoadedArt.h"
#include "support/Managers.h"
#include "support/Pump.h"
#include "support/TempDir.h"

namespace marbek::testing {

// One task record.
struct TaskRec {
    int id, series, min, max, money, star = 1, taskType = 1;
};

// One achievement record.
struct AchRec {
    int id, type;
    std::string clothesId;
    int taskNum = 0, clothingNum = 0, money = 0;
};

inline std::string taskXml(const std::vector<TaskRec>& tasks) {
    std::string x = "<tasks>";
    for (const TaskRec& t : tasks) {
        const std::string id = std::to_string(t.id);
        x += "<task><id>" + id + "</id><taskName>task " + id + "</taskName><taskType>" + std::to_string(t.taskType) +
             "</taskType><scoreMax>5</scoreMax><clothesId>" + std::to_string(t.series) + "</clothesId><clothesIdMin>" +
             std::to_string(t.min) + "</clothesIdMin><clothesIdMax>" + std::to_string(t.max) +
             "</clothesIdMax><star>" + std::to_string(t.star) + "</star><money>" + std::to_string(t.money) +
             "</money><describe1>offer " + id + "</describe1><describe2>running " + id +
             "</describe2><describe3>stuck " + id + "</describe3></task>";
    }
    return x + "</tasks>";
}

inline std::string achievementXml(const std::vector<AchRec>& list) {
    std::string x = "<achievements>";
    for (const AchRec& a : list) {
        const std::string id = std::to_string(a.id);
        x += "<achievement><id>" + id + "</id><name>goal " + id + "</name><type>" + std::to_string(a.type) +
             "</type><clothesId>" + a.clothesId + "</clothesId><taskNum>" + std::to_string(a.taskNum) +
             "</taskNum><clothingNum>" + std::to_string(a.clothingNum) + "</clothingNum><money>" +
             std::to_string(a.money) + "</money><item/><describe>text " + id + "</describe></achievement>";
    }
    return x + "</achievements>";
}

// The wardrobe every test starts from: item ids are slot * 100 + n. Series 2
// has an item in each of the slots 1 to 5, series 1 in slots 1 to 4; the
// model starts in 101 and 201 (series 1).
inline std::vector<ClothingRecord> wardrobe() {
    const auto item = [](int id, int type, int series, int frame = 2) {
        ClothingRecord r;
        r.id = id;
        r.type = type;
        r.series = series;
        r.frame = frame;
        return r;
    };
    return {item(101, 1, 1),    item(102, 1, 2, 3), item(103, 1, 2, 4), item(104, 1, 1, 5),
            item(201, 2, 1),    item(202, 2, 2, 3), item(203, 2, 1, 4), item(301, 3, 2),
            item(302, 3, 1, 3), item(401, 4, 2),    item(402, 4, 1, 3), item(501, 5, 2)};
}

// Tasks 1 to 3: series 2 (2 to pass, 4 for full stars), series 1 (1 of 4),
// series 2 (1 of 3).
inline std::vector<TaskRec> threeTasks() {
    return {{1, 2, 2, 4, 100, 1}, {2, 1, 1, 4, 120, 2}, {3, 2, 1, 3, 150, 3}};
}

// The managers of one start of the program, with the game's controllers made
// as play begins (bag, model record, tasks, achievements).
struct Game {
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<JControlManager> ctrl;
    std::shared_ptr<JViewManager> view;

    Game() { wireManagers(data, ctrl, view); }
    // Loads the screens' library and the model through the loader control,
    // builds the display layers under `root` and prepares the controllers
    // as the start of play does: bag, model, tasks, achievements.
    void play(const std::shared_ptr<rt::DisplayObjectContainer>& root) {
        for (const char* lib : {JLoadTypeDatas::TYPE_UI, JLoadTypeDatas::TYPE_MODEL})
            if (!loadLibrary(*ctrl, lib, 400))
                throw std::runtime_error(std::string("the art library did not load: ") + lib);
        ctrl->CtnControl()->initCtn(root);
        JPlayerDatas::rolePoint = rt::Point::make(320, 120);
        bag()->initBag();
        player()->initPlayer();
        tasks()->initTask();
        achievements()->initAchievementControl();
    }
    std::shared_ptr<JBagControl> bag() { return ctrl->BagControl(); }
    std::shared_ptr<JPlayerControl> player() { return ctrl->PlayerControl(); }
    std::shared_ptr<JTaskControl> tasks() { return ctrl->TaskControl(); }
    std::shared_ptr<JAchievementControl> achievements() { return ctrl->AchievementControl(); }
    std::shared_ptr<JLocalControl> store() { return ctrl->LocalControl(); }

    // Puts the items on the model, buying any the bag lacks, as a player would.
    void wear(const std::vector<int>& ids) {
        for (int id : ids) {
            if (!bag()->getClothing(id)) bag()->buyClothing(id);
            player()->changeClothing(bag()->getClothing(id)->clothingType(), id);
        }
    }
};

class GameTest : public ::testing::Test {
protected:
    TempDir storage{"marbek-tasks"};

    std::shared_ptr<rt::Stage> stage;

    void SetUp() override {
        rt::Loop::instance().resetForTests();
        rt::File::setApplicationDirectory(assetDir());
        rt::File::setStorageDirectory(storage.path());
        stage = rt::Stage::create(640, 1136);
        // The desktop platform starts every run with an empty save; a phone keeps it.
        JConfig::MANUFACTURER = JConfig::MANUFACTURER_IOS;
        useData(wardrobe(), threeTasks(), {{1, 1, "", 1}});
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    static void forgetTables() {
        JTaskDatas::clear();
        JClothingDatas::clear();
        JGameConfig::clear();
        JAchievementDatas::clear();
    }

    // Replaces the data files (the tables are parsed again on first use).
    static void useData(const std::vector<ClothingRecord>& clothes, const std::vector<TaskRec>& tasks,
                        const std::vector<AchRec>& achievements) {
        forgetTables();
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("GAMECONFIG"),
                                  "<gameconfig><config><gameid>1</gameid><initmoney>500</initmoney>"
                                  "<initclothes>101,201</initclothes><fullEdition>0</fullEdition></config></gameconfig>");
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("INITCLOTHING"), initClothingXml({{1, 101}, {2, 201}}));
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("CLOTHING"), clothingXml(clothes));
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("TASK"), taskXml(tasks));
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf("ACHIEVEMENT"), achievementXml(achievements));
        JGameConfig::initData();
    }

    // A start of the game on the storage folder: a restart when one ran before.
    // The tables are static for a run, so a new start parses them again.
    std::unique_ptr<Game> start() {
        forgetTables();
        JGameConfig::initData();
        while (stage->numChildren() > 0) stage->removeChildAt(0);
        // The libraries are loaded again, as a new start of the program does:
        // a restart in the middle of a case keeps its folders, data files and
        // clock, so it empties the class domain alone rather than by a reset.
        rt::ApplicationDomain::currentDomain()->clear();
        auto run = std::make_unique<Game>();
        auto root = rt::Sprite::make();
        stage->addChild(root);
        run->play(root);
        return run;
    }

    // The save's path, once the writes queued for it are done (so that the
    // file can be read, removed or replaced under the game).
    std::string savePath() const {
        const std::string path = storage / "save4.txt";
        rt::AtomicWriter::instance().settle(path);
        return path;
    }
    // The value stored under a key, read from the file itself.
    rt::Value saved(const std::string& key) const {
        const rt::ByteBuffer bytes = rt::readWholeFile(savePath());
        rt::ByteArray b(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return b.readObject().get(key);
    }
    // Writes a save holding just these records, before a start.
    void seedSave(std::initializer_list<std::pair<const char*, rt::Value>> records) {
        auto so = rt::Object::make();
        for (const auto& [k, v] : records) so->set(k, v);
        rt::ByteArray b;
        b.writeObject(rt::Value(so));
        rt::replaceFileAtomically(savePath(), b.bytes().data(), b.bytes().size());
    }
};

// [status, snapshot] elements of the task record, the snapshot as given.
inline rt::Value taskRecord(std::initializer_list<rt::Value> elements) { return rt::Array::make(elements); }

}  // namespace marbek::testing

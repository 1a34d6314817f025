// Music and sounds: the music channel, the ring of ten sound slots, volumes,
// the pause, and the music across a switch of apps.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "TestLibraries.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"
#include "game/sound/JSoundControl.h"

using namespace marbek;
using namespace marbek::testing;

namespace {

struct SoundControlTest : GameTest {
    std::shared_ptr<JSoundControl> sound;

    void SetUp() override {
        GameTest::SetUp();
        // Two music names plus eleven sounds s0 to s10. That is one more than the ten slots, so
        // the last name has to take a slot.
        std::vector<std::string> names{"MainMusic", "OtherMusic"};
        for (int i = 0; i < 11; ++i) names.push_back("s" + std::to_string(i));
        writeLibrary("4_Sound.swf", soundLibrary(names));
        startSystem();
        ASSERT_TRUE(loadLibrary("4_Sound.swf"));
        sound = ctrl->SoundControl();
    }
    // Reads the volume from the channel's soundTransform.
    static double volumeOf(const rt::SoundChannelPtr& c) { return c->soundTransform()->volume; }
    const JSoundControl::SoundSlot& slot(int i) const { return sound->soundChannel()[size_t(i)]; }
    // Dispatches a bare event type on the global dispatcher, the same way app-switch events
    // arrive.
    static void bus(const char* type) { JDispatcher::getInstance()->dispatcherEvent(type); }
};

TEST_F(SoundControlTest, EachNameKeepsOneSlotAndTheEleventhNameTakesTheOldestSlot) {
    sound->playSound("s0");
    auto s0 = slot(0).channel;
    sound->playSound("s0");
    // sound_index is where the next new name goes; after s0 it is 1, and a replayed name leaves it
    // there.
    EXPECT_EQ(sound->sound_index(), 1) << "the ring does not move for a name it holds";
    EXPECT_NE(slot(0).channel, s0);
    EXPECT_TRUE(s0->playing()) << "the earlier play of the same sound plays on";
    auto replayed = slot(0).channel;

    // s1 to s9 fill slots 1 to 9 and wrap the index to 0. s10, the eleventh name, then takes slot
    // 0, the oldest, and the index becomes 1.
    for (int i = 1; i <= 10; ++i) sound->playSound("s" + std::to_string(i));
    EXPECT_EQ(slot(0).name, std::string("s10"));
    EXPECT_FALSE(replayed->playing()) << "the sound in the taken slot is stopped";
    EXPECT_EQ(slot(9).name, std::string("s9"));
    EXPECT_EQ(sound->sound_index(), 1);
}

TEST_F(SoundControlTest, AMissingSoundPlaysNothingAndClearsTheSlotItWouldHaveTaken) {
    sound->playSound("s0");
    // After ten names the index has wrapped to 0, so slot 0 is the slot the next new name would
    // take.
    for (int i = 1; i < 10; ++i) sound->playSound("s" + std::to_string(i));
    auto s0 = slot(0).channel;
    ASSERT_EQ(sound->sound_index(), 0);
    // The missing name still claims slot 0: the old sound is stopped, the channel is nulled and
    // the index does not advance.
    sound->playSound("no_such_sound");
    EXPECT_FALSE(s0->playing());
    EXPECT_EQ(slot(0).channel, nullptr);
    EXPECT_EQ(sound->sound_index(), 0);
}

TEST_F(SoundControlTest, VolumesAreClampedAndApplied) {
    struct Case {
        double set, stored;
    };
    // Setters clamp to 0 to 1: 1.5 stores 1, -1 stores 0, and 0.25 is kept.
    for (auto c : {Case{1.5, 1}, Case{-1, 0}, Case{0.25, 0.25}}) {
        sound->musicVolume(c.set);
        sound->soundVolume(c.set);
        EXPECT_EQ(sound->musicVolume(), c.stored);
        EXPECT_EQ(sound->soundVolume(), c.stored);
    }
    sound->playMusic("MainMusic", 9999);
    sound->playSound("s0");
    // The loop left both volumes at 0.25, so new channels start at the stored volume.
    EXPECT_EQ(volumeOf(sound->channel0()), 0.25);
    EXPECT_EQ(volumeOf(slot(0).channel), 0.25);
    sound->soundVolume(0.5);
    EXPECT_EQ(volumeOf(slot(0).channel), 0.5) << "a new volume reaches the sounds already playing";
    sound->playSound("s1", 0.75);
    EXPECT_EQ(volumeOf(slot(1).channel), 0.75) << "an explicit volume wins";
}

TEST_F(SoundControlTest, TheSameMusicKeepsPlayingAndANewOneReplacesIt) {
    sound->playMusic("MainMusic", 9999);
    auto first = sound->channel0();
    ASSERT_TRUE(first);
    sound->playMusic("MainMusic", 9999);
    EXPECT_EQ(sound->channel0(), first);
    sound->playMusic("OtherMusic", 1, 0.5);
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(volumeOf(sound->channel0()), 0.5);

    // A missing music stops the old one and keeps the old name.
    auto other = sound->channel0();
    sound->playMusic("NoMusic", 1);
    EXPECT_FALSE(other->playing());
    EXPECT_EQ(sound->prevMusicStr(), std::string("OtherMusic"));

    // After clearSound the name last started still counts as playing.
    sound->clearSound();
    EXPECT_EQ(sound->channel0(), nullptr);
    sound->playMusic("OtherMusic", 1);
    EXPECT_EQ(sound->channel0(), nullptr);
}

TEST_F(SoundControlTest, PausedMusicBlocksMusicAndDefaultVolumeSounds) {
    sound->playMusic("MainMusic", 9999);
    sound->musicPause(true);
    EXPECT_EQ(volumeOf(sound->channel0()), 0);
    sound->playSound("s0");
    // A default-volume sound while paused fills no slot. An explicit volume below still plays.
    EXPECT_FALSE(slot(0).name) << "no sound at the default volume";
    sound->playSound("s0", 0.5);
    ASSERT_TRUE(slot(0).channel);
    EXPECT_EQ(volumeOf(slot(0).channel), 0.5);
    // Music is not started while paused, so the stored name stays MainMusic.
    sound->playMusic("OtherMusic", 1);
    EXPECT_EQ(sound->prevMusicStr(), std::string("MainMusic"));

    // Paused music is not touched by a switch of apps.
    sound->musicVolume(0.5);
    bus(JEvent::SYSTEM_ACTIVE);
    EXPECT_EQ(volumeOf(sound->channel0()), 0.5);

    // Unpausing sets the stored music volume to 1 and applies it to channel0, whatever was set
    // while paused.
    sound->musicPause(false);
    EXPECT_EQ(sound->musicVolume(), 1);
    EXPECT_EQ(volumeOf(sound->channel0()), 1);
}

TEST_F(SoundControlTest, MusicSilencedInTheBackgroundComesBackAtThePlayersOwnVolume) {
    sound->playMusic("MainMusic", 9999);
    // A volume of 0 is included: after the deactivate and activate round trip, muted music must
    // come back at 0, not at a default.
    for (double own : {0.0, 0.4, 1.0}) {
        SCOPED_TRACE(own);
        sound->musicVolume(own);
        bus(JEvent::SYSTEM_DEACTIVE);
        EXPECT_EQ(volumeOf(sound->channel0()), 0);
        bus(JEvent::SYSTEM_ACTIVE);
        EXPECT_EQ(volumeOf(sound->channel0()), own) << "muted music stays muted";
        EXPECT_EQ(sound->musicVolume(), own);
    }
}

}  // namespace

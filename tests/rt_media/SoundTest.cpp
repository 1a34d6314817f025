// Sound with the silent mixer: the same channels, positions and events a
// device gives, on the virtual clock; channel handles that keep their identity.
#include <gtest/gtest.h>

#include "AudioFixtures.h"
#include "rt/sound/AudioEngine.h"
#include "rt/library/SymbolLibrary.h"
#include "rt/sound/AudioProbe.h"
#include "rt/core/Trace.h"
#include "rt/sound/SilentAudioBackend.h"
#include "rt/sound/Sound.h"
#include "rt/sound/SoundMixer.h"
#include "rt/system/Loop.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

#include <future>
#include <thread>

#include <unistd.h>

namespace {

// Resetting the Loop singleton before and after each test keeps frame rate and clock from leaking
// between tests.
struct SoundTest : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }

    rt::SilentAudioBackend& silent() {
        // The dynamic_cast on a reference throws std::bad_cast unless the engine's current backend
        // is the silent one, so callers rely on that backend being active.
        return dynamic_cast<rt::SilentAudioBackend&>(rt::AudioEngine::instance().backend());
    }
    // The listener captures counter by reference, so counter must outlive every event the channel
    // sends. The return value is the count at registration and is not used by the tests.
    static int completions(const rt::SoundChannelPtr& ch, int& counter) {
        ch->addEventListener(rt::Event::SOUND_COMPLETE, rt::fn([&counter](rt::Event&) { ++counter; }));
        return counter;
    }
};

TEST(AudioProbe, MeasuresWavAndOggAndRefusesOthers) {
    std::string error;
    // wav(500) gives 500 ms of audio at 8000 Hz.
    auto w = rt::probeAudio(marbek::testing::wav(500), &error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(rt::AudioInfo::Format::Wav, w->format);
    EXPECT_DOUBLE_EQ(500, w->lengthMs);
    EXPECT_EQ(8000, w->sampleRate);

    // A data size larger than the file (a writer that never fixed it up) counts what is there.
    auto cut = rt::probeAudio(marbek::testing::wav(250, 0x7fffffff), &error);
    ASSERT_TRUE(cut) << error;
    EXPECT_DOUBLE_EQ(250, cut->lengthMs);

    // 44100 * 3 / 2 = 66150 samples at 44100 Hz is 1500 ms.
    auto o = rt::probeAudio(marbek::testing::oggVorbis(44100 * 3 / 2), &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(rt::AudioInfo::Format::OggVorbis, o->format);
    EXPECT_DOUBLE_EQ(1500, o->lengthMs);
    EXPECT_EQ(2, o->channels);

    // Three inputs are refused: empty bytes, a RIFF/WAVE header with no chunks, and bytes
    // beginning with an ID3 tag. Each must return false and set a message.
    for (auto bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
                     std::vector<uint8_t>{'I', 'D', '3', 4, 0, 0, 0, 0}}) {
        error.clear();
        EXPECT_FALSE(rt::probeAudio(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SoundTest, ChannelPlaysToItsEndAndReportsOnTheLoop) {
    auto sound = rt::Sound::fromBytes(marbek::testing::wav(500), "click");
    ASSERT_TRUE(sound->playable());
    EXPECT_DOUBLE_EQ(500, sound->length());
    auto& loop = rt::Loop::instance();
    loop.setFrameRate(100);  // 10 ms frames

    // Playback starts at 100 ms and plays three times with volume 0.5 and pan -0.25. Each play
    // covers 500 - 100 = 400 ms, so the three end at 1200 ms.
    auto ch = sound->play(100, 3, rt::SoundTransform::make(0.5, -0.25));
    ASSERT_TRUE(ch);
    int done = 0;
    completions(ch, done);
    // The first voice lands in slot 0 of the silent backend, which holds the channel's volume and
    // pan.
    EXPECT_DOUBLE_EQ(0.5, silent().volume(0));
    EXPECT_DOUBLE_EQ(-0.25, silent().pan(0));

    // 450 ms is 400 for the first play plus 50 into the second, which restarts at 100, giving
    // position 150.
    loop.advance(450);  // into the second repeat, which starts again at 100 ms
    EXPECT_DOUBLE_EQ(150, ch->position());
    EXPECT_EQ(0, done);
    loop.advance(740);  // three plays of 400 ms end at 1200
    EXPECT_EQ(0, done);
    EXPECT_TRUE(ch->playing());
    // 450 + 740 = 1190 is still before 1200; 20 more ms passes the end and fires exactly one
    // completion. The position then rests at the sound's length, 500.
    loop.advance(20);
    EXPECT_EQ(1, done);
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(500, ch->position());
    // The voice is released when the channel completes.
    EXPECT_EQ(0, rt::AudioEngine::instance().activeVoices());
}

TEST_F(SoundTest, StopFreezesThePositionAndNeverCompletes) {
    auto sound = rt::Sound::fromBytes(marbek::testing::wav(1000));
    auto& loop = rt::Loop::instance();
    auto ch = sound->play();
    int done = 0;
    completions(ch, done);
    loop.advance(300);
    ch->stop();
    const double stoppedAt = ch->position();
    // The tolerance allows for the stop landing between frame boundaries.
    EXPECT_NEAR(300, stoppedAt, 20);
    // After stop, neither more time nor more frames move the position or fire completion.
    loop.advance(2000);
    EXPECT_EQ(0, done);
    EXPECT_DOUBLE_EQ(stoppedAt, ch->position());
    EXPECT_FALSE(silent().playing(0));
}

TEST_F(SoundTest, TransformIsACopyUntilAssignedBack) {
    auto ch = rt::Sound::fromBytes(marbek::testing::wav(1000))->play();
    // soundTransform() hands out a copy, so changing it leaves the voice and the channel untouched
    // until it is assigned back.
    auto t = ch->soundTransform();
    t->volume = 0.2;
    EXPECT_DOUBLE_EQ(1, silent().volume(0));
    EXPECT_DOUBLE_EQ(1, ch->soundTransform()->volume);
    ch->setSoundTransform(t);
    EXPECT_DOUBLE_EQ(0.2, silent().volume(0));
    // The mixer's volume scales every channel.
    rt::SoundMixer::setSoundTransform(rt::SoundTransform::make(0.5));
    // The backend receives channel volume times mixer volume: 0.2 * 0.5 = 0.1. The channel's own
    // transform still reads 0.2.
    EXPECT_DOUBLE_EQ(0.1, silent().volume(0));
    EXPECT_DOUBLE_EQ(0.2, ch->soundTransform()->volume);
}

TEST_F(SoundTest, AnOldHandleNeverTouchesTheVoiceItsSlotPlaysNow) {
    auto& loop = rt::Loop::instance();
    auto shortSound = rt::Sound::fromBytes(marbek::testing::wav(100));
    auto longSound = rt::Sound::fromBytes(marbek::testing::wav(5000));
    auto first = shortSound->play();
    // The 100 ms sound has ended by 300 ms, so slot 0 is free and the long sound takes it.
    loop.advance(300);  // first ended and its slot is free again
    ASSERT_FALSE(first->playing());
    auto second = longSound->play();
    ASSERT_TRUE(second);
    ASSERT_TRUE(silent().playing(0)) << "the freed slot is reused";

    // Calls on the stale handle must not reach the voice that now plays in its old slot, so slot 0
    // keeps playing at volume 1.
    first->stop();
    first->setSoundTransform(rt::SoundTransform::make(0));
    EXPECT_TRUE(second->playing());
    EXPECT_TRUE(silent().playing(0));
    EXPECT_DOUBLE_EQ(1, silent().volume(0));

    // stopAll stops live channels and frees every voice.
    rt::SoundMixer::stopAll();
    EXPECT_FALSE(second->playing());
    EXPECT_EQ(0, rt::AudioEngine::instance().activeVoices());
}

TEST_F(SoundTest, PlayAnswersNullWhenAllVoicesAreBusyOrTheSoundIsBroken) {
    auto sound = rt::Sound::fromBytes(marbek::testing::wav(1000));
    std::vector<rt::SoundChannelPtr> channels;
    // Thirty-two plays all get channels; the next one gets null until one of them is stopped and
    // frees a voice.
    for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
    for (const auto& c : channels) ASSERT_TRUE(c);
    EXPECT_FALSE(sound->play());
    channels[7]->stop();
    EXPECT_TRUE(sound->play());

    // "nope" is not a recognised audio format, so the sound reports unplayable with length 0. It
    // stays refused even after stopAll has freed every voice.
    auto broken = rt::Sound::fromBytes({'n', 'o', 'p', 'e'}, "broken");
    EXPECT_FALSE(broken->playable());
    EXPECT_EQ(0, broken->length());
    rt::SoundMixer::stopAll();
    EXPECT_FALSE(broken->play());
}

// Counts how often audio is made ready for play.
struct CountingBackend : rt::SilentAudioBackend {
    // This points to a counter owned by the test, which must outlive the backend.
    int* prepared;
    explicit CountingBackend(int* counter) : prepared(counter) {}
    // It counts each call, then hands preparation to the silent backend unchanged.
    std::shared_ptr<Clip> prepare(std::span<const uint8_t> bytes, const rt::AudioInfo& info, std::string* e) override {
        ++*prepared;
        return SilentAudioBackend::prepare(bytes, info, e);
    }
};

// A library read from its file plays its sounds from the file's mapping, and
// a sound whose file was cut short under it is refused, said with the file's
// path, the first time it would play: no bus error, no copy of its bytes.
TEST_F(SoundTest, ALibrarySoundPlaysFromItsMappedFileAndIsRefusedOnceTheFileIsCutShort) {
    marbek::testing::TempDir tmp;
    rt::lib::Library model;
    // wav(4000) spans many pages of the mapping, so a cut at 100 bytes leaves most of the sound's
    // bytes outside the file.
    model.addSoundSymbol("Music", rt::lib::SoundFormat::Wav, marbek::testing::wav(4000));  // 64 KB: many pages
    model.addSoundSymbol("Click", rt::lib::SoundFormat::Wav, marbek::testing::wav(200));
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "whole");
        const std::string path = tmp / (cut ? "cut.lib" : "whole.lib");
        rt::lib::writeFile(model, path, rt::lib::Body::Stored);
        // The library is written with Body::Stored and read back. The test then requires the
        // sound's bytes to sit in a mapped buffer whose content equals a fresh wav(4000).
        auto library = rt::SymbolLibrary::create(rt::lib::readFile(path), path);
        // Index 0 is "Music" because it was added first.
        const rt::SharedBytes& music = library->model().sounds.at(0).bytes;
        ASSERT_TRUE(music.buffer() && music.buffer()->mapped());
        EXPECT_EQ(music, rt::SharedBytes(marbek::testing::wav(4000)));

        int prepared = 0;
        // A new counting backend for each pass resets the prepare count and starts the pass on an
        // output with nothing prepared.
        rt::AudioEngine::instance().useBackend(std::make_unique<CountingBackend>(&prepared));
        auto sound = library->construct("Music").as<rt::Sound>();
        ASSERT_TRUE(sound && sound->playable());
        // The length is known while the file is still whole, before the cut below.
        EXPECT_DOUBLE_EQ(4000, sound->length());
        // The file shrinks to 100 bytes after the sound is constructed, so the fault can only
        // surface when it is played.
        if (cut) ASSERT_EQ(::truncate(path.c_str(), 100), 0);
        marbek::testing::TraceCapture trace;
        const rt::SoundChannelPtr channel = sound->play();
        // Exactly one prepare is counted in both the whole and the cut pass.
        EXPECT_EQ(1, prepared);
        if (cut) {
            EXPECT_FALSE(channel);
            EXPECT_EQ(1u, trace.count(path + " was cut short")) << trace.text();
            // Refused once for this output: playing again says nothing more.
            EXPECT_FALSE(library->construct("Music").as<rt::Sound>()->play());
            EXPECT_EQ(1u, trace.count("cut short")) << trace.text();
        } else {
            EXPECT_TRUE(channel);
            // The whole file plays with nothing traced.
            EXPECT_EQ(0u, trace.lines().size()) << trace.text();
        }
        // Voices are freed before the next pass replaces the backend.
        rt::SoundMixer::stopAll();
    }
}

TEST_F(SoundTest, SoundsOfOneLibrarySymbolShareTheirDecodedAudio) {
    int prepared = 0;
    rt::AudioEngine::instance().useBackend(std::make_unique<CountingBackend>(&prepared));
    const rt::SharedBytes bytes(marbek::testing::wav(200));
    auto a = rt::Sound::fromSharedBytes(bytes, "Click");
    auto b = rt::Sound::fromSharedBytes(bytes, "Click");
    // Two Sound objects built from one SharedBytes share a single prepared clip, so three plays
    // prepare once.
    ASSERT_TRUE(a->play());
    ASSERT_TRUE(b->play());
    ASSERT_TRUE(a->play());
    EXPECT_EQ(1, prepared);
    // A new output prepares again, once.
    rt::AudioEngine::instance().useBackend(std::make_unique<CountingBackend>(&prepared));
    ASSERT_TRUE(b->play());
    EXPECT_EQ(2, prepared);
    // Different bytes with the same content are a different sound.
    rt::Sound::fromBytes(marbek::testing::wav(200))->play();
    EXPECT_EQ(3, prepared);
}

// A device that takes long to open is opened on a thread of its own: the
// frames go on meanwhile, and a sound played before it answers waits, at its
// start position, for the output that comes in (the device, or the silent one
// when the device is refused): nothing waits for the device, and nothing of
// the sound is lost.
struct OpeningDevice {
    // The opener sets started when it begins and then blocks until the test sets release. Each
    // promise can be set once, so each OpeningDevice serves one open.
    std::promise<void> started, release;
    // Members initialise in declaration order, so release already exists when its future is taken
    // here.
    std::shared_future<void> released = release.get_future().share();
    bool fails = false;
    bool* destroyed = nullptr;
    int* prepared = nullptr;

    struct Device : CountingBackend {
        bool* destroyed;
        // The destructor writes through destroyed so a test can see that the engine dropped this
        // device.
        Device(int* prepared, bool* gone) : CountingBackend(prepared), destroyed(gone) {}
        ~Device() override {
            if (destroyed) *destroyed = true;
        }
    };

    // The lambda captures this, so the OpeningDevice must outlive the open. With fails set it
    // reports "no device here" and returns null; otherwise it returns a Device wired to the test's
    // counters.
    rt::AudioEngine::BackendOpener opener() {
        return [this](std::string* error) -> std::unique_ptr<rt::AudioBackend> {
            started.set_value();
            released.wait();
            if (fails) {
                *error = "no device here";
                return nullptr;
            }
            return std::make_unique<Device>(prepared, destroyed);
        };
    }
};

TEST_F(SoundTest, ASoundPlayedWhileTheDeviceOpensStartsOnItWhenItIsTakenIn) {
    int prepared = 0;
    OpeningDevice device;
    device.prepared = &prepared;
    auto& engine = rt::AudioEngine::instance();
    auto& loop = rt::Loop::instance();
    loop.setFrameRate(100);
    engine.useBackendSoon(device.opener());
    // Waiting for started guarantees that the play below happens while the open is still blocked.
    device.started.get_future().wait();
    // The device has not answered: frames and the play go on without it (a
    // play that waited for it would never return here).
    auto music = rt::Sound::fromBytes(marbek::testing::wav(500), "Music")->play(100);
    ASSERT_TRUE(music);
    int done = 0;
    completions(music, done);
    // After 300 ms the waiting channel reports playing, yet its position stays at its 100 ms start
    // and nothing has been prepared.
    loop.advance(300);
    EXPECT_TRUE(music->playing());
    EXPECT_DOUBLE_EQ(100, music->position()) << "a waiting sound stands at its start";
    EXPECT_EQ(0, prepared);

    // The test expects backend() to return the opened device right after release, with no frames
    // advanced. The waiting sound is prepared once and already playing in slot 0.
    device.release.set_value();
    auto* taken = dynamic_cast<OpeningDevice::Device*>(&engine.backend());
    ASSERT_TRUE(taken) << "not taken in";
    EXPECT_EQ(1, prepared);
    EXPECT_TRUE(taken->playing(0)) << "the waiting sound started on the device";
    // It plays its whole 400 ms from the moment it started.
    loop.advance(390);
    EXPECT_EQ(0, done);
    EXPECT_NEAR(490, music->position(), 10);
    loop.advance(30);
    EXPECT_EQ(1, done);
    EXPECT_DOUBLE_EQ(500, music->position());
}

TEST_F(SoundTest, SoundsWaitingForARefusedDeviceArePlayedSilentlyAndTheRefusalIsNamedOnce) {
    marbek::testing::TraceCapture trace;
    OpeningDevice device;
    device.fails = true;
    auto& loop = rt::Loop::instance();
    loop.setFrameRate(100);
    rt::AudioEngine::instance().useBackendSoon(device.opener());
    device.started.get_future().wait();
    auto sound = rt::Sound::fromBytes(marbek::testing::wav(200), "Click");
    auto first = sound->play(), second = sound->play();
    ASSERT_TRUE(first && second);
    int done = 0;
    completions(first, done);
    completions(second, done);
    device.release.set_value();
    // With the device refused, both waiting plays start on the silent output in slots 0 and 1.
    ASSERT_TRUE(silent().playing(0) && silent().playing(1)) << "both started on the silent output";
    // The refusal is traced once, even though two sounds were waiting.
    EXPECT_EQ(1u, trace.count("sound: no device here; playing silently")) << trace.text();
    loop.advance(250);
    // Both 200 ms sounds complete within 250 ms.
    EXPECT_EQ(2, done);
}

TEST_F(SoundTest, ASoundStoppedOrFadedWhileWaitingStartsAsItWasLeft) {
    int prepared = 0;
    OpeningDevice device;
    device.prepared = &prepared;
    auto& engine = rt::AudioEngine::instance();
    engine.useBackendSoon(device.opener());
    device.started.get_future().wait();
    auto sound = rt::Sound::fromBytes(marbek::testing::wav(1000), "Click");
    auto stopped = sound->play(250), faded = sound->play();
    ASSERT_TRUE(stopped && faded);
    // The stopped channel keeps its 250 ms start position, and the faded one keeps its new
    // transform, until the device arrives.
    stopped->stop();
    faded->setSoundTransform(rt::SoundTransform::make(0.25, 0.5));
    EXPECT_FALSE(stopped->playing());
    EXPECT_DOUBLE_EQ(250, stopped->position());

    device.release.set_value();
    auto* taken = dynamic_cast<OpeningDevice::Device*>(&engine.backend());
    ASSERT_TRUE(taken);
    // Only the faded sound takes a voice, so it lands in slot 0 with the volume and pan set while
    // it waited.
    EXPECT_EQ(1, engine.activeVoices()) << "the stopped sound never starts";
    EXPECT_TRUE(taken->playing(0));
    EXPECT_FALSE(taken->playing(1));
    EXPECT_DOUBLE_EQ(0.25, taken->volume(0));
    EXPECT_DOUBLE_EQ(0.5, taken->pan(0));
}

TEST_F(SoundTest, ASoundWaitingForADeviceThatIsReplacedWaitsForTheNextOne) {
    int prepared = 0;
    bool firstGone = false;
    OpeningDevice first, second;
    first.destroyed = &firstGone;
    second.prepared = &prepared;
    auto& engine = rt::AudioEngine::instance();
    engine.useBackendSoon(first.opener());
    first.started.get_future().wait();
    auto music = rt::Sound::fromBytes(marbek::testing::wav(500), "Music")->play();
    ASSERT_TRUE(music);
    // The first device is released on another thread while the second open is requested, so the
    // two overlap. After the join, the first device has been destroyed without ever being used.
    std::thread opens([&] { first.release.set_value(); });
    engine.useBackendSoon(second.opener());
    opens.join();
    second.started.get_future().wait();
    EXPECT_TRUE(firstGone);
    // Still waiting, the sound stands at position 0.
    EXPECT_DOUBLE_EQ(0, music->position());
    second.release.set_value();
    auto* taken = dynamic_cast<OpeningDevice::Device*>(&engine.backend());
    ASSERT_TRUE(taken);
    // The waiting sound is prepared once, on the second device.
    EXPECT_EQ(1, prepared);
    EXPECT_TRUE(taken->playing(0)) << "the sound waited for the second device and started on it";
    EXPECT_TRUE(music->playing());
}

TEST_F(SoundTest, GoingSilentWhileADeviceOpensDropsTheDeviceAndPlaysWhatWaited) {
    int prepared = 0;
    bool destroyed = false;
    OpeningDevice device;
    device.prepared = &prepared;
    device.destroyed = &destroyed;
    rt::AudioEngine::instance().useBackendSoon(device.opener());
    device.started.get_future().wait();
    auto waited = rt::Sound::fromBytes(marbek::testing::wav(200), "Click")->play();
    ASSERT_TRUE(waited);
    std::thread opens([&] { device.release.set_value(); });
    // Switching to silent while the device is opening destroys the device once it is returned. The
    // waiting sound plays silently, and later plays also use the silent output.
    rt::AudioEngine::instance().useSilent();
    opens.join();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(silent().playing(0)) << "the waiting sound plays on the silent output";
    EXPECT_TRUE(rt::Sound::fromBytes(marbek::testing::wav(200), "Click")->play());
    // The device's counting prepare never ran, since the device was never taken in.
    EXPECT_EQ(0, prepared);
    EXPECT_FALSE(dynamic_cast<OpeningDevice::Device*>(&rt::AudioEngine::instance().backend()));
}

}  // namespace

// A sound whose file is damaged past its first bytes is named, with its
// library, as soon as the library is read; the others pass in silence.
TEST(LibrarySounds, ADamagedSoundIsReportedWhenItsLibraryIsRead) {
    rt::Loop::instance().resetForTests();
    rt::lib::Library lib;
    lib.addSoundSymbol("S_Good", rt::lib::SoundFormat::Wav, marbek::testing::wav(100));
    // The WAV has its RIFF size and WAVE tag, then goes straight to an empty data chunk with no
    // format chunk.
    std::vector<uint8_t> noFormat;  // RIFF/WAVE, then straight to the data
    marbek::testing::putTag(noFormat, "RIFF");
    marbek::testing::put32(noFormat, 12);
    marbek::testing::putTag(noFormat, "WAVE");
    marbek::testing::putTag(noFormat, "data");
    marbek::testing::put32(noFormat, 0);
    lib.addSoundSymbol("S_Broken", rt::lib::SoundFormat::Wav, noFormat);

    std::vector<std::string> lines;
    // The trace sink is swapped only around create, and the previous sink is restored so later
    // tests trace as before.
    auto previous = rt::setTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    auto library = rt::SymbolLibrary::create(std::move(lib), "4_Sound.swf");
    rt::setTraceSink(previous);

    // Exactly one line is traced. It names the library and the quoted broken symbol, and does not
    // mention the good sound.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("4_Sound.swf"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"S_Broken\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("S_Good"), std::string::npos) << lines[0];
}

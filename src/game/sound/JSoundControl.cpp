/*
 * Plays music and short sounds from sound classes looked up by name in the TYPE_SOUND library,
 * constructing a new Sound for every play. playMusic keeps one music channel and ignores a request
 * for the music last started. playSound reuses the slot already holding a name, or overwrites the
 * slot at _sound_index, which then moves on round the ring. The volume setters clamp and store the
 * player's levels and apply them to live channels. The SYSTEM_DEACTIVE and SYSTEM_ACTIVE listeners
 * registered in init mute and restore the music unless the music button has paused it.
 */
#include "game/sound/JSoundControl.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "rt/sound/Sound.h"
#include "rt/system/ClassRegistry.h"

namespace marbek {

std::shared_ptr<JSoundControl> JControlManager::SoundControl() { return getObject<JSoundControl>(); }

void JSoundControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                         const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    // Empties every slot; channels already playing are forgotten, not stopped.
    _soundChannel = {};
    addJEventListener(JEvent::SYSTEM_DEACTIVE, RT_METHOD(JSoundControl, event_deactive));
    addJEventListener(JEvent::SYSTEM_ACTIVE, RT_METHOD(JSoundControl, event_active));
}

rt::SoundChannelPtr JSoundControl::startSound(const std::string& soundStr, int loops) {
    try {
        auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_SOUND, soundStr).as<rt::Class>();
        // A class that does not construct a Sound plays nothing and raises no error.
        auto sound = cls ? cls->construct().as<rt::Sound>() : nullptr;
        if (!sound) return nullptr;
        return sound->play(0, loops);
    } catch (const std::exception& e) {
        // A missing sound is not worth stopping a button for: it stays silent.
        myTrace("声音播放失败:" + soundStr, e.what());
        return nullptr;
    }
}

void JSoundControl::applyVolume(const rt::SoundChannelPtr& channel, double volume) {
    if (!channel) return;
    auto transform = channel->soundTransform();
    transform->volume = volume;
    channel->setSoundTransform(transform);
}

void JSoundControl::playMusic(const std::string& soundStr, unsigned playTime, std::optional<double> volume) {
    // A request during a pause returns before the name is recorded, so that music is not
    // remembered.
    if (_musicPause || _musicHavePause) return;
    // Returns even after clearSound has stopped this music, because clearSound keeps the name.
    if (_prevMusicStr && *_prevMusicStr == soundStr) return;
    // The old music stops before the lookup, so a missing new music leaves silence.
    if (_channel0) _channel0->stop();
    // The old name stays until the new music is found: asking for the same
    // missing music again tries again.
    auto cls = rt::ClassPtr();
    try {
        cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_SOUND, soundStr).as<rt::Class>();
    } catch (const std::exception& e) {
        myTrace("音乐播放失败:" + soundStr, e.what());
        return;
    }
    auto sound = cls ? cls->construct().as<rt::Sound>() : nullptr;
    if (!sound) return;
    _prevMusicStr = soundStr;
    // Loop counts above the int range are capped first; for example 4294967295 becomes 2147483647.
    _channel0 = sound->play(0, static_cast<int>(std::min<unsigned>(playTime, 0x7fffffff)));
    applyVolume(_channel0, volume ? *volume : _musicVolume);
}

void JSoundControl::playSound(const std::string& soundStr, std::optional<double> volume) {
    // Example: a volume of 0.3 plays even while paused, but 0 or NaN counts as no explicit volume
    // and is silenced by a pause. When not paused, such a 0 or NaN is still used as the level.
    const bool explicitVolume = volume && *volume != 0 && !std::isnan(*volume);
    if (!explicitVolume && (_musicPause || _musicHavePause)) return;
    const double level = volume ? *volume : _soundVolume;
    // A name already in a slot keeps that slot, and _sound_index does not advance.
    for (auto& slot : _soundChannel) {
        if (slot.name && *slot.name == soundStr) {
            // The earlier play of the same sound plays on to its end.
            auto channel = startSound(soundStr, 0);
            if (!channel) return;
            slot.channel = channel;
            applyVolume(channel, level);
            return;
        }
    }
    // Example: with all ten slots taken and _sound_index 0, an eleventh name stops slot 0's
    // channel, takes the slot, and moves the index to 1.
    auto& slot = _soundChannel[static_cast<size_t>(_sound_index)];
    if (slot.channel) slot.channel->stop();
    // Cleared before the lookup, so a missing sound leaves this slot empty and the index
    // unchanged.
    slot = {};
    auto channel = startSound(soundStr, 0);
    if (!channel) return;
    slot.name = soundStr;
    slot.channel = channel;
    applyVolume(channel, level);
    nextSoundIndex();
}

void JSoundControl::nextSoundIndex() {
    ++_sound_index;
    // Wraps at _sound_total, which starts as SOUND_TOTAL, the size of the slot array.
    if (_sound_index >= _sound_total) _sound_index = 0;
}

void JSoundControl::clearSound() {
    // Slots are dropped without stop, so short sounds play on to their end.
    for (auto& slot : _soundChannel) slot = {};
    if (_channel0) {
        _channel0->stop();
        _channel0 = nullptr;
    }
}

// Touches only the live channel; the stored level is changed through musicVolume.
void JSoundControl::setMusicVolume(double t_value) { applyVolume(_channel0, t_value); }

void JSoundControl::setSoundVolume(double t_value) {
    for (auto& slot : _soundChannel) applyVolume(slot.channel, t_value);
}

void JSoundControl::soundVolume(double value) {
    _soundVolume = std::clamp(value, 0.0, 1.0);
    setSoundVolume(_soundVolume);
}

void JSoundControl::musicVolume(double value) {
    _musicVolume = std::clamp(value, 0.0, 1.0);
    setMusicVolume(_musicVolume);
}

void JSoundControl::musicPause(bool value) {
    _musicPause = value;
    // Unpausing sets the music volume to 1, not to the level before the pause.
    musicVolume(value ? 0.0 : 1.0);
}

void JSoundControl::event_deactive(JEvent&) {
    // Only the channel is muted, so _musicVolume still holds the level event_active restores.
    if (!_musicPause) setMusicVolume(0);
}

void JSoundControl::event_active(JEvent&) {
    // Back at the player's own music volume: music muted with the music
    // button stays muted after a switch of apps.
    if (!_musicPause) setMusicVolume(_musicVolume);
}

}  // namespace marbek

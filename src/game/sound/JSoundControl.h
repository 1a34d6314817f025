#pragma once
// Music and short sounds (reached as _crtl->SoundControl()). Both are sound
// symbols of "4_Sound.swf", made anew for every play. One music channel plays
// at a time; short sounds share a ring of ten slots, one slot per sound name,
// so a name played again reuses its slot and an eleventh name takes the
// oldest slot (stopping what plays there). The music falls silent while the
// application is in the background and comes back at the player's own music
// volume.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framework/system/JAbsControl.h"
#include "framework/system/JEvent.h"
#include "rt/sound/SoundChannel.h"

namespace marbek {

class JSoundControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JSoundControl)

public:
    static constexpr int SOUND_TOTAL = 10;

    struct SoundSlot {
        std::optional<std::string> name;  // the sound this slot belongs to; none while unused
        rt::SoundChannelPtr channel;       // the latest play of that sound
    };

    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    // Starts the music soundStr, playTime being its loop count, at `volume`
    // or the music volume. The music already started keeps playing when asked
    // again; a sound missing from the library plays nothing.
    void playMusic(const std::string& soundStr, unsigned playTime, std::optional<double> volume = std::nullopt);
    // Plays a short sound at `volume` or the sound volume. While the music is
    // paused only sounds with an explicit, non-zero volume play.
    void playSound(const std::string& soundStr, std::optional<double> volume = std::nullopt);
    // Forgets every slot (their channels play on) and stops the music; the
    // name of the music last started is kept.
    void clearSound();

    double soundVolume() const { return _soundVolume; }
    void soundVolume(double value);
    double musicVolume() const { return _musicVolume; }
    void musicVolume(double value);
    bool musicPause() const { return _musicPause; }
    void musicPause(bool value);

    bool musicHavePause() const { return _musicHavePause; }
    const std::optional<std::string>& prevMusicStr() const { return _prevMusicStr; }
    const rt::SoundChannelPtr& channel0() const { return _channel0; }
    const std::array<SoundSlot, SOUND_TOTAL>& soundChannel() const { return _soundChannel; }
    int sound_total() const { return _sound_total; }
    int sound_index() const { return _sound_index; }
    int sound_holds() const { return _sound_holds; }

private:
    void event_active(JEvent& t_evt);
    void event_deactive(JEvent& t_evt);
    void setMusicVolume(double t_value);
    void setSoundVolume(double t_value);
    void nextSoundIndex();
    // A new playing of the sound symbol; null when the symbol is missing or
    // the mixer gives no channel.
    rt::SoundChannelPtr startSound(const std::string& soundStr, int loops);
    static void applyVolume(const rt::SoundChannelPtr& channel, double volume);

    bool _musicPause = false;
    bool _musicHavePause = false;  // blocks like _musicPause; nothing sets it
    int _sound_total = SOUND_TOTAL;
    int _sound_index = 0;
    int _sound_holds = 1;
    rt::SoundChannelPtr _channel0;
    std::optional<std::string> _prevMusicStr;
    std::array<SoundSlot, SOUND_TOTAL> _soundChannel;
    double _soundVolume = 1.0;
    double _musicVolume = 1.0;
};

}  // namespace marbek

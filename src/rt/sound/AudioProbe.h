#pragma once
// Reads just enough of a WAV or Ogg (Vorbis or Opus) file to know its format
// and length, without decoding it: the silent mixer keeps time with this, and
// a damaged sound is refused before it reaches the audio device.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rt {

struct AudioInfo {
    enum class Format { Wav, OggVorbis, OggOpus };
    Format format = Format::Wav;
    int sampleRate = 0;
    int channels = 0;
    double lengthMs = 0;
};

std::optional<AudioInfo> probeAudio(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace rt

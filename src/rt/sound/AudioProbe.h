#pragma once
// Reads just enough of a WAV or Ogg (Vorbis or Opus) file to know its format
// and length, without decoding it: the silent mixer keeps time with this, and
// a damaged sound is refused before it reaches the audio device.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct AudioInfo {
    enum class Format { Wav, OggVorbis, OggOpus };
    Format format = Format::Wav;
    int sampleRate = 0;
    int channels = 0;
    double lengthMs = 0;
};

std::optional<AudioInfo> probeAudio(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace rt

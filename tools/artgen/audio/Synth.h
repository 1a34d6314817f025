#pragma once
// The game's sounds, synthesised: a looping music-box tune over soft chords,
// a button click and a camera shutter. Each comes as a WAV file's bytes.
#include <cstdint>
#include <vector>

namespace artgen::audio {

inline constexpr int kSampleRate = 32000;

// A tune of 8 bars at 96 beats a minute (20 seconds) that loops without a seam.
std::vector<float> mainMusic();
std::vector<float> buttonClick();
std::vector<float> cameraShutter();

// 16-bit mono PCM WAV bytes of samples in [-1, 1].
std::vector<uint8_t> wavBytes(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace artgen::audio

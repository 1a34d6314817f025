#pragma once
// Small sound files made in memory for the sound tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace marbek::testing {

inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A mono 16-bit PCM WAV of `ms` milliseconds of silence at 8 kHz.
inline std::vector<uint8_t> wav(int ms, uint32_t claimedDataSize = 0) {
    const uint32_t rate = 8000, dataSize = rate * 2 * uint32_t(ms) / 1000;
    std::vector<uint8_t> b;
    putTag(b, "RIFF");
    put32(b, 36 + dataSize);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, rate);
    put32(b, rate * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, claimedDataSize ? claimedDataSize : dataSize);
    b.resize(b.size() + dataSize, 0);
    return b;
}

// One Ogg page (checksum left 0: the probe does not check it).
inline void oggPage(std::vector<uint8_t>& b, uint64_t granule, const std::vector<uint8_t>& body) {
    putTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    put32(b, uint32_t(granule));
    put32(b, uint32_t(granule >> 32));
    put32(b, 7);  // serial
    put32(b, 0);
    put32(b, 0);
    b.push_back(1);
    b.push_back(uint8_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
}

// The pages of a Vorbis stream that ends at sample `lastGranule` of 44.1 kHz.
inline std::vector<uint8_t> oggVorbis(uint64_t lastGranule) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    put32(id, 44100);
    id.resize(30, 0);
    std::vector<uint8_t> b;
    oggPage(b, 0, id);
    oggPage(b, ~uint64_t(0), std::vector<uint8_t>(20, 0));  // a page where no packet ends
    oggPage(b, lastGranule / 2, std::vector<uint8_t>(20, 0));
    oggPage(b, lastGranule, std::vector<uint8_t>(20, 0));
    return b;
}

}  // namespace marbek::testing

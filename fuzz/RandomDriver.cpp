// The randomised stand-in for libFuzzer: mutates the target's samples (bit
// flips, byte changes, cuts, insertions, splices) with a fixed seed and feeds
// every mutant to the target. Usage: fuzz_<target> [iterations] [seed].
// The header of an uncompressed library carries a checksum; mutants are also
// fed with the checksum repaired so that the structure checks get exercised.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "FuzzTarget.h"

namespace {

void reseal(std::vector<uint8_t>& b) {
    if (b.size() < 20 || std::memcmp(b.data(), "MBKL", 4) != 0 || (b[6] & 1)) return;
    const uint32_t n = static_cast<uint32_t>(b.size() - 20);
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), b.data() + 20, n));
    std::memcpy(b.data() + 8, &n, 4);
    std::memcpy(b.data() + 12, &crc, 4);
    std::memcpy(b.data() + 16, &n, 4);
}

}  // namespace

int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 12345);
    const auto seeds = fuzzSeeds();
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    for (long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> m = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !m.empty(); ++e) {
            const size_t at = rng() % m.size();
            switch (rng() % 6) {
            case 0: m[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
            case 1: m[at] = static_cast<uint8_t>(rng()); break;
            case 2: m.resize(at); break;
            case 3: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
            case 4: {
                const auto& other = seeds[rng() % seeds.size()];
                const size_t from = rng() % other.size();
                const size_t len = std::min<size_t>(other.size() - from, 1 + rng() % 16);
                m.insert(m.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                         other.begin() + static_cast<long>(from + len));
                break;
            }
            case 5: m[at] = static_cast<uint8_t>(std::vector<uint8_t>{0x00, 0x01, 0x7F, 0x80, 0xFF}[rng() % 5]); break;
            }
        }
        LLVMFuzzerTestOneInput(m.data(), m.size());
        reseal(m);
        LLVMFuzzerTestOneInput(m.data(), m.size());
        if ((i + 1) % 10000 == 0) std::fprintf(stderr, "%ld inputs\n", i + 1);
    }
    std::fprintf(stderr, "done: %ld mutants, no crash\n", iterations);
    return 0;
}

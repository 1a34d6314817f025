/*
 * Synthesises audio as float samples at kSampleRate: an eight-bar looping tune of FM bells,
 * triangle pads, bass, shaker and kick, a button click and a camera shutter, and writes samples
 * out as a 16-bit mono PCM WAV. The music adds each voice into a circular buffer through
 * addLooped, so any tail past the end sounds again at the start. Every sound ends with normalise,
 * which scales and soft-clips the buffer, and the noise sources are seeded the same each time, so
 * repeated runs give the same samples.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace artgen::audio {

namespace {

constexpr double kTau = 2 * M_PI;

// Equal temperament with note 69 at 440 Hz: note 81 gives 880 Hz and note 60 about 261.6 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a voice into a circular buffer, so tails that run past the end wrap to
// the start and the loop has no seam.
template <class Voice>
void addLooped(std::vector<float>& buf, double start, double seconds, Voice voice) {
    // The index is taken modulo n, so buf must not be empty; start and length are truncated to
    // whole samples.
    size_t n = buf.size();
    size_t s0 = static_cast<size_t>(start * kSampleRate);
    size_t len = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < len; ++i) buf[(s0 + i) % n] += static_cast<float>(voice(double(i) / kSampleRate));
}

// A music-box bell: two-operator FM with a bright, quickly fading modulation.
double bell(double t, double hz, double amp) {
    // A 4 ms linear attack times an exponential fade, down to about 4% after one second.
    double env = std::exp(-t * 3.2) * std::min(1.0, t / 0.004);
    // The modulation index fades faster than the volume, so the tone starts bright and turns pure.
    double index = 2.2 * std::exp(-t * 9);
    double mod = std::sin(kTau * hz * 3.5 * t) * index;
    double body = std::sin(kTau * hz * t + mod);
    double shimmer = 0.18 * std::sin(kTau * hz * 2 * t) * std::exp(-t * 6);
    return amp * env * (body + shimmer);
}

// A soft pad: detuned triangle pair with a slow swell.
double pad(double t, double len, double hz, double amp) {
    double attack = std::min(1.0, t / 0.35);
    // Falls to zero over the last 0.4 s of len; callers pass len + 0.4, so the release begins at
    // the chord's nominal end.
    double release = std::min(1.0, std::max(0.0, (len - t) / 0.4));
    // ph - floor(ph + 0.5) lies in [-0.5, 0.5), and folding its absolute value maps it onto a
    // triangle from -1 to 1.
    auto tri = [](double ph) { return 2.0 * std::fabs(2.0 * (ph - std::floor(ph + 0.5))) - 1.0; };
    // The second triangle is 0.4% sharp and starts 0.3 cycle later, so the pair beats slowly.
    double v = 0.5 * tri(hz * t) + 0.5 * tri(hz * 1.004 * t + 0.3);
    return amp * attack * release * v;
}

// A plucked bass note: a sine with one overtone and a quick decay.
double bass(double t, double hz, double amp) {
    double env = std::exp(-t * 4.5) * std::min(1.0, t / 0.006);
    return amp * env * (std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2 * hz * t));
}

// Xorshift32 from a fixed non-zero seed, so the state never reaches zero; next maps the state onto
// [-1, 1].
struct Noise {
    uint32_t s = 12345;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2 - 1;
    }
};

void normalise(std::vector<float>& buf, double peak) {
    float m = 0;
    for (float v : buf) m = std::max(m, std::fabs(v));
    // A silent buffer is left as it is, which also avoids dividing by zero.
    if (m <= 0) return;
    double k = peak / m;
    // Scales the peak to `peak`, then soft-clips with tanh over tanh(1.1): for peak 0.7 the
    // loudest sample comes out near tanh(0.77) / tanh(1.1), about 0.81.
    for (float& v : buf) v = static_cast<float>(std::tanh(v * k * 1.1) / std::tanh(1.1));
}

}  // namespace

std::vector<float> mainMusic() {
    // At 96 beats a minute a beat lasts 0.625 s, an eighth 0.3125 s and a bar 2.5 s, so the
    // eight-bar buffer is 20 seconds long.
    const double beat = 60.0 / 96.0, eighth = beat / 2, bar = beat * 4;
    const int bars = 8;
    std::vector<float> buf(static_cast<size_t>(bars * bar * kSampleRate), 0.0f);

    // Melody: (note, length in eighths); eight eighths a bar.
    const std::vector<std::pair<int, int>> melody = {
        {76, 1}, {79, 1}, {84, 1}, {79, 1}, {76, 1}, {74, 1}, {76, 1}, {79, 1},  // C
        {81, 1}, {84, 1}, {81, 1}, {76, 1}, {72, 1}, {76, 1}, {81, 2},           // Am
        {77, 1}, {81, 1}, {84, 1}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {77, 1},  // F
        {79, 2}, {74, 1}, {79, 1}, {83, 2}, {81, 1}, {79, 1},                    // G
        {76, 1}, {79, 1}, {84, 1}, {88, 1}, {86, 1}, {84, 1}, {79, 1}, {76, 1},  // C
        {81, 1}, {76, 1}, {81, 1}, {84, 1}, {83, 1}, {81, 1}, {76, 2},           // Am
        {77, 1}, {81, 1}, {86, 1}, {81, 1}, {79, 1}, {83, 1}, {86, 1}, {83, 1},  // Dm G
        {84, 2}, {79, 1}, {76, 1}, {72, 4},                                      // C
    };
    double t = 0;
    // The lengths add up to 64 eighths, exactly the eight bars; each bell rings 2.2 s whatever its
    // length, so notes overlap and the last one wraps into the start.
    for (auto [note, len] : melody) {
        double hz = midiHz(note);
        addLooped(buf, t, 2.2, [&](double x) { return bell(x, hz, 0.22); });
        t += len * eighth;
    }

    // Chords, a bar each (two in bar 7), with the bass on beats 1 and 3.
    struct Chord {
        double at, len;
        std::vector<int> notes;
        int root;
    };
    const std::vector<Chord> chords = {
        {0, 1, {60, 64, 67}, 48}, {1, 1, {57, 60, 64}, 45}, {2, 1, {57, 60, 65}, 41}, {3, 1, {55, 59, 62}, 43},
        {4, 1, {60, 64, 67}, 48}, {5, 1, {57, 60, 64}, 45}, {6, 0.5, {57, 62, 65}, 50}, {6.5, 0.5, {55, 59, 62}, 43},
        {7, 1, {60, 64, 67}, 48},
    };
    // at and len are in bars, and the pad's extra 0.4 s runs into the next chord.
    for (const Chord& c : chords) {
        double start = c.at * bar, len = c.len * bar;
        for (int n : c.notes) {
            double hz = midiHz(n);
            addLooped(buf, start, len + 0.4, [&](double x) { return pad(x, len + 0.4, hz, 0.045); });
        }
        // b counts beats: a one-bar chord gets b = 0 and 2, a half-bar chord only b = 0;
        // subtracting 0.01 keeps rounding from adding a hit.
        for (double b = 0; b < c.len * 4 - 0.01; b += 2) {
            double hz = midiHz(c.root);
            addLooped(buf, start + b * beat, 1.2, [&](double x) { return bass(x, hz, 0.2); });
            // a light arpeggio answer on the off-beats
            for (int k = 0; k < 2; ++k) {
                // Takes chord notes one octave up, with index (k + b) modulo the chord size: for b
                // = 2 on three notes, notes 2 then 0.
                double ahz = midiHz(c.notes[(k + int(b)) % c.notes.size()] + 12);
                addLooped(buf, start + (b + 0.5 + k) * beat, 0.8, [&](double x) { return bell(x, ahz, 0.05); });
            }
        }
    }

    // A soft shaker on every off-beat eighth and a gentle kick on beat 1.
    Noise noise;
    // One-pole low-pass state shared by every shaker hit; n - lp keeps the noise's high part, and
    // since noise and lp carry over between hits, the order of the calls fixes the sound.
    double lp = 0;
    for (int i = 0; i < bars * 8; ++i) {
        double start = i * eighth;
        if (i % 2 == 1) {
            addLooped(buf, start, 0.09, [&](double x) {
                double n = noise.next();
                lp += 0.35 * (n - lp);
                return (n - lp) * 0.035 * std::exp(-x * 45);
            });
        }
        if (i % 8 == 0) {
            addLooped(buf, start, 0.25, [&](double x) {
                // The kick's pitch falls from 120 Hz toward 50 Hz as it fades.
                double f = 50 + 70 * std::exp(-x * 30);
                return 0.18 * std::sin(kTau * f * x) * std::exp(-x * 14);
            });
        }
    }
    normalise(buf, 0.7);
    return buf;
}

std::vector<float> buttonClick() {
    std::vector<float> buf(static_cast<size_t>(0.09 * kSampleRate));
    double phase = 0;
    Noise noise;
    for (size_t i = 0; i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        // At t = 0 the pitch is 1600 Hz, falling toward 700 Hz.
        double f = 700 + 900 * std::exp(-t * 60);  // a quick downward chirp: a soft "pop"
        // Accumulating phase keeps the wave continuous while its frequency changes.
        phase += kTau * f / kSampleRate;
        double env = std::min(1.0, t / 0.0015) * std::exp(-t * 70);
        // The noise tick dies out within a few milliseconds, giving only the attack.
        double tick = noise.next() * std::exp(-t * 900) * 0.3;
        buf[i] = static_cast<float>(0.55 * env * std::sin(phase) + tick);
    }
    normalise(buf, 0.6);
    return buf;
}

std::vector<float> cameraShutter() {
    std::vector<float> buf(static_cast<size_t>(0.32 * kSampleRate), 0.0f);
    Noise noise;
    // Each click lasts up to 80 ms and stops early at the buffer's end; all clicks draw from one
    // shared noise generator.
    auto click = [&](double at, double bright, double amp) {
        double a = 0, b = 0;
        size_t s0 = static_cast<size_t>(at * kSampleRate);
        for (size_t i = 0; s0 + i < buf.size() && i < size_t(0.08 * kSampleRate); ++i) {
            double t = double(i) / kSampleRate;
            double n = noise.next();
            // a low-passes the noise with the brightness as coefficient and b low-passes a again,
            // so a - b is a band of the noise.
            a += bright * (n - a);  // band-limit the noise into a crisp metallic snap
            b += 0.5 * (a - b);
            double snap = (a - b) * std::exp(-t * 120);
            // The thump sweeps down from 140 Hz by 60 Hz over the 80 ms.
            double thump = std::sin(kTau * (140 - 60 * t / 0.08) * t) * std::exp(-t * 55) * 0.5;
            buf[s0 + i] += static_cast<float>(amp * (snap * 1.6 + thump));
        }
    };
    // Two pairs of clicks 12 ms and 15 ms apart, the second pair starting at 0.13 s.
    click(0.0, 0.55, 0.9);
    click(0.012, 0.3, 0.4);
    click(0.13, 0.45, 0.75);
    click(0.145, 0.25, 0.3);
    normalise(buf, 0.75);
    return buf;
}

std::vector<uint8_t> wavBytes(const std::vector<float>& samples, int sampleRate) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Two bytes for each mono 16-bit sample.
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, so
    // 48000 samples make a 96044-byte file.
    u32(36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    // Byte rate and block align both follow from 2 bytes per frame.
    u32(static_cast<uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    for (float v : samples) {
        // Clamped to [-1, 1] and scaled by 32767, so -1 gives -32767 and 0.5 rounds to 16384.
        int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        // Casting through int16_t keeps the two's-complement bits of negative samples.
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

}  // namespace artgen::audio

// What ends in a ByteArray filled whole: 16 MB inflated in place
// (uncompress), a 16 MB file opened as a stream and read out of it into an
// array. Each reports its minor page faults per run beside the time: a
// buffer that is zeroed before the write fills it costs a fault a page.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rt/files/ByteArray.h"
#include "rt/files/File.h"
#include "rt/files/FileStream.h"

namespace {

constexpr size_t kSize = 16u << 20;

uint64_t minorFaults() {
    rusage u{};
    return getrusage(RUSAGE_SELF, &u) == 0 ? uint64_t(u.ru_minflt) : 0;
}

// Text-like bytes, so the compressed form is a realistic third of them.
const std::vector<uint8_t>& plain() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d;
        d.reserve(kSize);
        std::mt19937 rng(7);
        const char* words[] = {"ribbon ", "skirt ", "jacket ", "boots ", "gloves ", "belt ", "veil ", "cape "};
        while (d.size() < kSize) {
            for (const char* p = words[rng() % 8]; *p && d.size() < kSize; ++p) d.push_back(uint8_t(*p));
            if (rng() % 4 == 0 && d.size() < kSize) d.push_back(uint8_t('0' + rng() % 10));
        }
        return d;
    }();
    return data;
}

void BM_ByteArrayUncompress(benchmark::State& state) {
    rt::ByteArray packed;
    packed.writeRaw(plain().data(), plain().size());
    packed.compress();
    const std::vector<uint8_t> zlib(packed.bytes().begin(), packed.bytes().end());
    uint64_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rt::ByteArray b;
        b.writeRaw(zlib.data(), zlib.size());
        const uint64_t before = minorFaults();
        state.ResumeTiming();
        b.uncompress();
        state.PauseTiming();
        faults += minorFaults() - before;
        if (b.length() != kSize) state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(b.bytes().data());
        state.ResumeTiming();
    }
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

// A file opened for reading, then read whole into another array, the way a
// stored file is taken out of a stream.
void BM_FileStreamReadBytes(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("marbek-fill-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "whole.bin").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(plain().data()), std::streamsize(kSize));
    uint64_t faults = 0;
    for (auto _ : state) {
        const uint64_t before = minorFaults();
        rt::FileStream stream;
        stream.open(rt::File(path), rt::FileMode::READ);
        rt::ByteArray out;
        stream.readBytes(out);
        stream.close();
        faults += minorFaults() - before;
        if (out.length() != kSize) state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(out.bytes().data());
    }
    state.counters["faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_ByteArrayUncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamReadBytes)->Unit(benchmark::kMillisecond);

// Reading a 5 MB stored entry out of an archive in memory, the way the model
// package is read (loadBytes, then takeContent), against the floor of what
// that needs: one copy of the bytes and one CRC-32 over them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "ZipBytes.h"
#include "rt/files/ByteArray.h"
#include "rt/files/Crc32.h"
#include "zip/ZipArchive.h"

namespace {

constexpr size_t kStoredSize = 5u << 20;

const std::vector<uint8_t>& storedData() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(kStoredSize);
        std::mt19937 rng(9);
        for (auto& b : d) b = static_cast<uint8_t>(rng());
        return d;
    }();
    return data;
}

void BM_StoredEntryTaken(benchmark::State& state) {
    const auto archive = rt::ByteArray::make(
        marbek::testing::archive({marbek::testing::Entry{.name = "model.bin", .data = storedData(), .method = 0}}));
    for (auto _ : state) {
        auto reader = zip::ZipArchive::make();
        reader->loadBytes(archive);
        auto entry = reader->getFileAt(0);
        reader.reset();
        if (!entry) {
            state.SkipWithError("no entry");
            break;
        }
        const rt::ByteBuffer content = entry->takeContent();
        if (content.size() != kStoredSize) state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(content.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStoredSize));
}

// The floor: the bytes copied once into a fresh buffer and checked once.
void BM_CopyAndCrc(benchmark::State& state) {
    const auto& data = storedData();
    const uint32_t expected = rt::crc32Update(0, data.data(), data.size());
    for (auto _ : state) {
        std::vector<uint8_t> copy(data.begin(), data.end());
        if (rt::crc32Update(0, copy.data(), copy.size()) != expected) state.SkipWithError("crc");
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kStoredSize));
}

}  // namespace

BENCHMARK(BM_StoredEntryTaken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndCrc)->Unit(benchmark::kMillisecond);

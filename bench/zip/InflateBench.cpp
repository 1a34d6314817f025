// Inflating one 20 MB entry: through ZipFile (parse of the local record, then
// content(), which checks the CRC-32) against zlib's raw inflate of the same
// deflate data followed by crc32. The closing line gives the ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../common/RatioReporter.h"
#include "ZipBytes.h"
#include "zip/ZipFile.h"

namespace {

constexpr size_t kSize = 20u << 20;

// Text-like data with a realistic ratio (about 3:1), not a trivial run.
const std::vector<uint8_t>& plain() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(kSize);
        std::mt19937 rng(42);
        const char* words[] = {"dress ", "shoes ", "hat ", "skirt ", "coat ", "bag ", "ribbon ", "scarf "};
        size_t i = 0;
        while (i < d.size()) {
            const char* w = words[rng() % 8];
            for (const char* p = w; *p && i < d.size(); ++p) d[i++] = uint8_t(*p);
            if (rng() % 5 == 0 && i < d.size()) d[i++] = uint8_t('0' + rng() % 10);
        }
        return d;
    }();
    return data;
}

// A local record (after its signature) holding the 20 MB deflated, made by
// the tests' own zip writer.
const std::vector<uint8_t>& localRecord() {
    static const std::vector<uint8_t> rec = [] {
        marbek::testing::Entry entry{.name = "big.x", .data = plain(), .dosTime = 0, .dosDate = 0x21};
        marbek::testing::Bytes r = marbek::testing::localRecord(entry);
        r.erase(r.begin(), r.begin() + 4);
        return r;
    }();
    return rec;
}

void BM_ZipFileInflate(benchmark::State& state) {
    const auto& rec = localRecord();
    for (auto _ : state) {
        zip::InputBuffer in(rec);
        auto f = zip::ZipFile::make();
        f->parse(in);
        auto content = f->content();
        if (content->length() != kSize) state.SkipWithError("wrong size");
        benchmark::DoNotOptimize(content->bytes().data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

// The floor: zlib's own raw inflate of the same deflate data into a buffer
// of the known size, with zlib's crc32 over the result (the reader checks
// each entry's CRC-32 as well).
void BM_ZlibInflateCrc(benchmark::State& state) {
    const auto raw = marbek::testing::deflateRaw(plain());
    const uint32_t expected = crc32(0, plain().data(), plain().size());
    for (auto _ : state) {
        std::vector<uint8_t> out(kSize);
        z_stream zs{};
        inflateInit2(&zs, -15);
        zs.next_in = const_cast<Bytef*>(raw.data());
        zs.avail_in = static_cast<uInt>(raw.size());
        zs.next_out = out.data();
        zs.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&zs, Z_FINISH);
        const bool whole = rc == Z_STREAM_END && zs.total_out == kSize;
        inflateEnd(&zs);
        if (!whole || crc32(0, out.data(), static_cast<uInt>(out.size())) != expected)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

}  // namespace

BENCHMARK(BM_ZipFileInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateCrc)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"zip inflate / zlib inflate + crc32", "BM_ZipFileInflate", "BM_ZlibInflateCrc"},
                                          {"stored entry read and taken / one copy + crc32", "BM_StoredEntryTaken", "BM_CopyAndCrc"}});
}

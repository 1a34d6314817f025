// Zip stream reader: the archive arrives in chunks whose sizes the input
// chooses (its first four bytes seed them), as a download would cut it. Any
// input gives entries, "complete" or "parseError", never a crash, a hang or a
// huge allocation; and the cut must not matter: the entries announced are
// those of the same bytes read all at once, with the same contents.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "rt/core/Errors.h"
#include "zip/ZipArchive.h"
#include "zip/ZipErrorEvent.h"
#include "zip/ZipEvent.h"
#include "zip/ZipBytes.h"

namespace {

struct FedArchive : zip::ZipArchive {
    void begin() { beginStreamParse(); }
    void feed(std::span<const uint8_t> chunk) { streamBytes(chunk); }
};

// Name and content (or the error reading it) of every entry, in order.
std::string describe(const zip::ZipArchive& z) {
    std::string out;
    for (uint32_t i = 0; i < z.getFileCount(); ++i) {
        auto f = z.getFileAt(i);
        out += f->filename() + "=";
        try {
            auto c = f->content();
            out += c ? std::to_string(c->length()) + ":" + std::string(c->bytes().begin(), c->bytes().end()) : "null";
        } catch (const rt::Error& e) {
            out += std::string("error:") + e.what();
        }
        out += ";";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t seed;
    std::memcpy(&seed, data, 4);
    const std::span<const uint8_t> body(data + 4, size - 4);

    auto fed = std::make_shared<FedArchive>();
    bool ended = false;
    fed->addEventListener(zip::ZipErrorEvent::PARSE_ERROR, rt::fn([&ended] { ended = true; }));
    fed->addEventListener("complete", rt::fn([&ended] { ended = true; }));
    fed->begin();
    size_t at = 0;
    uint32_t x = seed | 1;
    while (at < body.size() && !ended) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const size_t n = std::min<size_t>(body.size() - at, 1 + (x % ((x >> 8) % 3 == 0 ? 4096 : 64)));
        try {
            fed->feed(body.subspan(at, n));
        } catch (const rt::Error&) {
            ended = true;
        }
        at += n;
    }

    auto whole = zip::ZipArchive::make();
    try {
        whole->loadBytes(rt::ByteArray::make(std::vector<uint8_t>(body.begin(), body.end())));
    } catch (const rt::Error&) {
    }
    const std::string a = describe(*fed), b = describe(*whole);
    if (a != b) {
        std::fprintf(stderr, "chunked read differs from the whole read:\n  chunked: %.300s\n  whole:   %.300s\n",
                     a.c_str(), b.c_str());
        std::abort();
    }
    fed->deleteMe();
    whole->deleteMe();
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using namespace marbek::testing;
    Bytes text = bytesOf("the model library, or anything else");
    Bytes big(5000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 / 13);
    const std::vector<Bytes> archives = {
        archive({Entry{.name = "a.txt", .data = text, .method = 0}, Entry{.name = "b.bin", .data = big, .method = 8}}),
        archive({Entry{.name = "d.bin", .data = big, .method = 8, .descriptor = true},
                 Entry{.name = "s.txt", .data = text, .method = 0, .descriptor = true}}),
        archive({Entry{.name = "x", .data = text, .method = 8, .extra = {1, 0, 2, 0, 9, 9}}}),
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (uint32_t s : {1u, 77u}) {
        for (const auto& z : archives) {
            Bytes in(4);
            std::memcpy(in.data(), &s, 4);
            append(in, z);
            seeds.push_back(in);
        }
    }
    return seeds;
}

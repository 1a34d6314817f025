#include "framework/data/XMLAsset.h"

#include "rt/core/Errors.h"

namespace marbek {

namespace {

// Where the first byte sequence that is not UTF-8 starts (overlong forms,
// surrogates and values past U+10FFFF included), or npos. Text in another
// encoding (GBK, say) read as UTF-8 nearly always fails here.
size_t firstInvalidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return i;
        for (size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string::npos;
}

}  // namespace

std::shared_ptr<rt::XML> XMLAsset::createXML(const rt::Value& asset) {
    if (asset.isNullish()) throw rt::Error(std::string(INVALID) + "There is no text to parse.", 0);
    const std::string text = asset.toString();
    if (const size_t bad = firstInvalidUtf8(text); bad != std::string::npos) {
        size_t line = 1;
        for (size_t i = 0; i < bad; ++i) line += text[i] == '\n';
        throw rt::Error(std::string(INVALID) + "The text is not UTF-8 (line " + std::to_string(line) + ", byte " +
                            std::to_string(bad) + "); save the file as UTF-8.",
                        0);
    }
    try {
        return rt::XML::parse(text);
    } catch (const std::exception& e) {
        throw rt::Error(std::string(INVALID) + e.what(), 0);
    }
}

}  // namespace marbek

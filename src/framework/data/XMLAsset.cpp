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

// The line (from 1) of byte `at`.
size_t lineAt(const std::string& s, size_t at) {
    size_t line = 1;
    for (size_t i = 0; i < at && i < s.size(); ++i) line += s[i] == '\n';
    return line;
}

std::string where(const std::string& s, size_t at) {
    return "line " + std::to_string(lineAt(s, at)) + ", byte " + std::to_string(at);
}

}  // namespace

std::shared_ptr<rt::XML> XMLAsset::createXML(const rt::Value& asset) {
    if (asset.isNullish()) throw rt::Error(std::string(INVALID) + "There is no text to parse.", 0);
    return fromText(asset.toString());
}

std::shared_ptr<rt::XML> XMLAsset::fromText(const std::string& text) {
    const auto fail = [](const std::string& why) { throw rt::Error(std::string(INVALID) + why, 0); };
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        fail(text.empty() ? "The text is empty." : "The text holds only white space.");
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
        fail("The text is UTF-16 (a byte-order mark at line 1, byte 0); save the file as UTF-8.");
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        fail("The text holds a NUL byte (" + where(text, nul) + "), as UTF-16 text does; save the file as UTF-8.");
    if (const size_t bad = firstInvalidUtf8(text); bad != std::string::npos)
        fail("The text is not UTF-8 (" + where(text, bad) + "); save the file as UTF-8.");
    try {
        return rt::XML::parse(text, MAX_DEPTH);
    } catch (const rt::XMLError& e) {
        // The parser names the byte; the line is what an editor shows.
        std::string message = e.what();
        if (!message.empty() && message.back() == '.') message.pop_back();
        fail(message + " (line " + std::to_string(lineAt(text, e.offset())) + ").");
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return nullptr;  // not reached: fail throws
}

std::string XMLAsset::causeOf(const std::string& message) {
    const std::string preamble = INVALID;
    return message.rfind(preamble, 0) == 0 ? message.substr(preamble.size()) : message;
}

}  // namespace marbek

/*
 * Converts text between UTF-8 and other character sets with iconv, after mapping the runtime's
 * names onto iconv's. A name iconv cannot open leaves the bytes unchanged and logs once per name.
 * Undecodable input bytes become a replacement mark, one per skipped byte.
 */
#include "rt/files/Charset.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "rt/core/Trace.h"
#include "rt/core/Value.h"

namespace rt::charset {

namespace {

// Names the runtime accepts that iconv spells differently.
std::string iconvName(std::string_view charSet) {
    std::string c = asciiLower(charSet);
    if (c == "gb2312" || c == "gbk" || c == "cn-gb" || c == "x-gbk") return "GB18030";
    if (c == "unicode" || c == "utf-16") return "UTF-16LE";
    if (c == "unicodefffe") return "UTF-16BE";
    if (c == "ascii") return "US-ASCII";
    // Any other name is handed to iconv lowercased.
    return c;
}

void warnUnknown(const std::string& name) {
    // Static and locked, so each unknown name is logged once per process even when conversions run
    // on several threads.
    static std::mutex mu;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(mu);
    if (seen.insert(name).second) logError("Unknown character set \"" + name + "\": treated as utf-8");
}

std::string convert(std::string_view in, const std::string& from, const std::string& to, const std::string& replacement,
                    bool* ok) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *ok = false;
        // The input comes back unchanged, which is how an unknown charset ends up read or written
        // as UTF-8.
        return std::string(in);
    }
    *ok = true;
    std::string out;
    out.reserve(in.size() * 2 + 8);
    // iconv takes a non-const input pointer, but it only advances the pointer and does not write
    // through it.
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG means the 1024-byte chunk filled up; its bytes were appended above, so the
            // loop simply runs again.
            if (errno == E2BIG) continue;
            // An invalid or cut-off sequence: mark it and skip one byte.
            out += replacement;
            // Skipping exactly one byte lets the next iconv call resynchronise on the following
            // byte, so one bad byte costs one mark.
            ++src;
            --srcLeft;
        }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // The call with no input flushes any pending shift state, such as a closing escape sequence in
    // a stateful encoding.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    iconv_close(cd);
    return out;
}

}  // namespace

std::string toUtf8(std::string_view bytes, std::string_view charSet) {
    const std::string name = iconvName(charSet);
    bool ok;
    std::string out = convert(bytes, name, "UTF-8", "\xEF\xBF\xBD", &ok);
    if (!ok) warnUnknown(std::string(charSet));
    return out;
}

std::string fromUtf8(std::string_view text, std::string_view charSet) {
    const std::string name = iconvName(charSet);
    bool ok;
    // //TRANSLIT asks iconv to approximate characters the target lacks, and "?" marks what it
    // still cannot convert.
    std::string out = convert(text, "UTF-8", name + "//TRANSLIT", "?", &ok);
    if (!ok) warnUnknown(std::string(charSet));
    return out;
}

}  // namespace rt::charset

/*
 * Percent-encodes and decodes query text and converts a URLVariables object to and from it.
 * toString() walks the dynamic properties in their order, writing one name=value pair for each
 * plain value and one pair per element for an Array. decode() splits on '&' and adds each pair, so
 * decoding into an object that already has properties extends them.
 */
#include "rt/net/URLVariables.h"

namespace rt {

std::string urlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble goes first, then the low one, so a space (0x20) becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string urlDecode(std::string_view text) {
    auto hexVal = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexVal(text[i + 1]) >= 0 && hexVal(text[i + 2]) >= 0) {
            out += static_cast<char>(hexVal(text[i + 1]) * 16 + hexVal(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

URLVariables::URLVariables(std::string_view source) {
    if (!source.empty()) decode(source);
}

std::string URLVariables::toString() const {
    std::string out;
    auto add = [&](const std::string& name, const Value& v) {
        if (!out.empty()) out += '&';
        // null and undefined are written as those words, not as an empty value.
        out += urlEncode(name) + "=" + urlEncode(v.isNullish() ? (v.isNull() ? "null" : "undefined") : v.toString());
    };
    if (auto dyn = dynamicProperties()) {
        for (auto& [name, v] : dyn->entries()) {
            if (auto arr = v.asArray()) {
                for (size_t i = 0; i < arr->length(); ++i) add(name, arr->getIndex(i));
            } else {
                add(name, v);
            }
        }
    }
    return out;
}

void URLVariables::decode(std::string_view source) {
    size_t start = 0;
    // The <= lets the last piece after the final '&' be read; empty pieces, as in "a=1&&b=2", are
    // skipped.
    while (start <= source.size()) {
        size_t amp = source.find('&', start);
        if (amp == std::string_view::npos) amp = source.size();
        std::string_view piece = source.substr(start, amp - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            if (eq == std::string_view::npos)
                throw Error("Error #2101: The String passed to URLVariables.decode() must be a URL-encoded query string containing name/value pairs.", 2101);
            const std::string name = urlDecode(piece.substr(0, eq));
            Value value(urlDecode(piece.substr(eq + 1)));
            // For example, "a=1&a=2" leaves a as the Array ["1","2"]; a value that is already an
            // Array has the new value pushed onto it.
            if (has(name)) {
                Value old = get(name);
                auto arr = old.asArray();
                if (!arr) {
                    arr = Array::make({old});
                    set(name, Value(arr));
                }
                arr->push(value);
            } else {
                set(name, value);
            }
        }
        start = amp + 1;
    }
}

}  // namespace rt

#pragma once
// Text in character sets other than UTF-8, converted through iconv. An unknown
// character set name is treated as UTF-8 (logged once per name); bytes that
// do not belong to the set become U+FFFD / '?' instead of failing the read.
#include <string>
#include <string_view>

namespace rt::charset {

std::string toUtf8(std::string_view bytes, std::string_view charSet);
std::string fromUtf8(std::string_view text, std::string_view charSet);

}  // namespace rt::charset

#include "framework/utils/SecretText.h"

#include "rt/core/Value.h"

namespace marbek {

std::string maskSecret(const std::string& secret) {
    // The length as the script side counts it (16-bit units).
    const std::string length = "(" + std::to_string(rt::utf16Length(secret)) + ")";
    // Cut on a character boundary, so a key of Chinese text stays valid UTF-8.
    size_t cut = 0;
    int characters = 0;
    while (cut < secret.size() && characters < 4) {
        ++cut;
        while (cut < secret.size() && (static_cast<unsigned char>(secret[cut]) & 0xC0) == 0x80) ++cut;
        ++characters;
    }
    // A secret of four characters or fewer would be shown whole: show none of it.
    if (cut >= secret.size()) return "..." + length;
    return secret.substr(0, cut) + "..." + length;
}

}  // namespace marbek

#include "framework/utils/SecretText.h"

#include "rt/core/Value.h"

namespace marbek {

std::string secretHead(const std::string& secret, int characters) {
    // Cut on a character boundary, so a key of Chinese text stays valid UTF-8.
    size_t cut = 0;
    int taken = 0;
    while (cut < secret.size() && taken < characters) {
        ++cut;
        while (cut < secret.size() && (static_cast<unsigned char>(secret[cut]) & 0xC0) == 0x80) ++cut;
        ++taken;
    }
    // A secret no longer than the head would be shown whole: show none of it.
    if (cut >= secret.size()) return "";
    return secret.substr(0, cut);
}

size_t secretLength(const std::string& secret) { return rt::utf16Length(secret); }

std::string maskSecret(const std::string& secret) {
    return secretHead(secret, 4) + "...(" + std::to_string(secretLength(secret)) + ")";
}

}  // namespace marbek

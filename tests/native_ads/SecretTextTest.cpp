// Keys in logs: four characters and the length, never more.
#include <gtest/gtest.h>

#include "framework/utils/SecretText.h"

namespace {

TEST(SecretText, ShowsFourCharactersAndTheLength) {
    struct Case {
        const char* secret;
        const char* shown;
    };
    const Case cases[] = {
        {"UA-12345-6", "UA-1...(10)"},
        {"abcde", "abcd...(5)"},
        {"abcd", "...(4)"},  // four characters would be all of it
        {"", "...(0)"},
        // Cut between characters, never inside one; the length counts characters.
        {"\xE5\xB9\xBF\xE5\x91\x8A\xE5\xAF\x86\xE9\x92\xA5\xE4\xB8\x80", "\xE5\xB9\xBF\xE5\x91\x8A\xE5\xAF\x86\xE9\x92\xA5...(5)"},
    };
    for (const Case& c : cases) EXPECT_EQ(marbek::maskSecret(c.secret), c.shown) << c.secret;
}

}  // namespace

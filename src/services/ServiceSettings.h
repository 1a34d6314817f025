#pragma once
// The services' built-in settings that are not in the game settings file: the
// event-analytics application key, the store id the rate prompt opens, and the
// more-games links used until the remote list says otherwise. The code reads
// them from here only, so changing one is a one-line change of this file.
//
// The key and the store id identify the game at outside services: nothing
// writes them to a log in the clear, only masked(): their first four
// characters and their length.
#include <cctype>
#include <string>

namespace marbek {

class ServiceSettings {
public:
    ServiceSettings() = delete;  // a static table

    // The event-analytics application key: 20 upper-case letters and digits.
    static constexpr const char* FLURRY_APP_KEY = "MRBK7Q2XW9ZK5D3HT8PL";
    // The game's numeric id in the app store (the rate prompt's review page).
    static constexpr const char* APPSTORE_ID = "1006004242";
    // The store whose review page the rate prompt opens.
    static constexpr const char* RATE_STORE = "appstore";

    // Built-in more-games links: the maker's artist page in the app store on
    // iOS, the maker's web site elsewhere.
    static constexpr const char* MOREGAME_URL_IOS = "https://apps.marbek.invalid/developer/vornis";
    static constexpr const char* MOREGAME_URL_ANDROID = "https://www.vornis.invalid/";
    static constexpr const char* MOREGAME_URL_PC = "https://www.vornis.invalid/";

    // True for an http or https link: the only links the services open.
    static bool isWebLink(const std::string& url) {
        auto starts = [&url](const char* scheme) {
            const std::string s = scheme;
            if (url.size() <= s.size()) return false;
            for (size_t i = 0; i < s.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
            return true;
        };
        return starts("http://") || starts("https://");
    }
};

}  // namespace marbek

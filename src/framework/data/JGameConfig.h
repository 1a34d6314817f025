#pragma once
// The game settings from the data file of type "GAMECONFIG": read-only static
// values, empty (0, empty text, false) until start-up calls initData().
#include <cstddef>
#include <string>
#include <vector>

namespace marbek {

class JGameConfig {
public:
    JGameConfig() = delete;  // a static table

    // The largest settings file the game reads: one record of short fields.
    static constexpr size_t MAX_FILE_BYTES = 64u << 10;

    // Parses the stored settings text (the first record only) and sets every
    // field; a second call parses again. The parse error of the text store
    // when the text is missing or not XML.
    static void initData();

    static int GAME_ID() { return _gameId; }
    static int INITMONEY() { return _initMoney; }
    static const std::vector<std::string>& INITCLOTHES() { return _initClothes; }
    static int ADCOINS() { return _adCoins; }
    static int FREECOINS() { return _freeCoins; }
    static int LOGINCOINS() { return _loginCoins; }
    static const std::string& GAME_NAME() { return _gameName; }
    static const std::string& FLURRY_ID() { return _flurryId; }
    static const std::string& WEICHAT_ID() { return _weichatId; }
    static int APPSTORE_ID() { return _appStoreId; }
    static const std::string& MORE_GAMES() { return _moreGames; }
    static const std::string& GAME_LANGUAGE() { return _gameLanguage; }
    static const std::string& WEICHAT_LINK() { return _weichatLink; }
    static const std::string& WEIBO_LINK() { return _weiboLink; }
    static const std::string& FACKBOOK_LINK() { return _fackbookLink; }
    static const std::string& TWITTER_LINK() { return _twitterLink; }
    static const std::string& WEICHAT_INFO() { return _weichatInfo; }
    static const std::string& WEIBO_INFO() { return _weiboInfo; }
    static const std::string& FACKBOOK_INFO() { return _fackbookInfo; }
    static const std::string& TWITTER_INFO() { return _twitterInfo; }
    static bool FULLEDITION() { return _fullEdition; }

    // The required fields (game id, language, initial money, initial
    // clothes) the last initData found missing or blank, each as
    // "field (meaning)"; start-up stops when any is.
    static const std::vector<std::string>& missingRequiredFields() { return _missingRequired; }

    // Back to the empty values (a fresh start of the system; tests).
    static void clear();

private:
    static int _gameId;
    static std::string _gameName;
    static int _initMoney;
    static std::vector<std::string> _initClothes;
    static bool _fullEdition;
    static int _adCoins;
    static int _freeCoins;
    static int _loginCoins;
    static std::string _flurryId;
    static std::string _weichatId;
    static int _appStoreId;
    static std::string _moreGames;
    static std::string _gameLanguage;
    static std::string _weichatLink;
    static std::string _weiboLink;
    static std::string _fackbookLink;
    static std::string _twitterLink;
    static std::string _weichatInfo;
    static std::string _weiboInfo;
    static std::string _fackbookInfo;
    static std::string _twitterInfo;
    static std::vector<std::string> _missingRequired;
};

}  // namespace marbek

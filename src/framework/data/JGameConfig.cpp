/*
 * Reads the settings from the first record of the stored "GAMECONFIG" text into static fields, and
 * keeps a list of the required fields that record lacks or leaves blank. initData first rebuilds
 * that list and then assigns every field, whether or not any required one is missing, so the
 * caller decides whether to go on. clear gives back the empty values, and the reset registered
 * below calls it whenever the system starts afresh.
 */
#include "framework/data/JGameConfig.h"

#include <string>
#include <utility>

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "rt/core/Errors.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

int JGameConfig::_gameId = 0;
std::string JGameConfig::_gameName;
int JGameConfig::_initMoney = 0;
std::vector<std::string> JGameConfig::_initClothes;
bool JGameConfig::_fullEdition = false;
int JGameConfig::_adCoins = 0;
int JGameConfig::_freeCoins = 0;
int JGameConfig::_loginCoins = 0;
std::string JGameConfig::_flurryId;
std::string JGameConfig::_weichatId;
int JGameConfig::_appStoreId = 0;
std::string JGameConfig::_moreGames;
std::string JGameConfig::_gameLanguage;
std::string JGameConfig::_weichatLink;
std::string JGameConfig::_weiboLink;
std::string JGameConfig::_fackbookLink;
std::string JGameConfig::_twitterLink;
std::string JGameConfig::_weichatInfo;
std::string JGameConfig::_weiboInfo;
std::string JGameConfig::_fackbookInfo;
std::string JGameConfig::_twitterInfo;
std::vector<std::string> JGameConfig::_missingRequired;

namespace {

// A fresh start of the system reads the settings again.
const rt::ResetStatic resetsGameConfig{&JGameConfig::clear};

}  // namespace

namespace {

// True for text made only of spaces, tabs and line breaks, and also for empty text, since then no
// character is found at all.
bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void JGameConfig::initData() {
    auto root = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_GAMECONFIG);
    auto r = DataFileFields::record(root, 0);
    // Thrown before anything is touched, so the fields and the missing list keep what an earlier
    // call left.
    if (!r) throw rt::Error("The game settings file holds no record: nothing to read the settings from.", 0);
    using F = DataFileFields;
    // A record without these starts a game with no identity, no texts and
    // no money or clothes; start-up refuses it (see missingRequiredFields).
    static const std::pair<const char*, const char*> kRequired[] = {
        {"gameid", "game id"}, {"language", "language"}, {"initmoney", "initial money"},
        {"initclothes", "initial clothes"}};
    // Emptied on every call, so the list names only what this record lacks, not what an earlier
    // read lacked.
    _missingRequired.clear();
    for (const auto& [field, meaning] : kRequired)
        if (!r->child(field) || blank(F::text(r, field)))
            _missingRequired.push_back(std::string(field) + " (" + meaning + ")");
    _gameId = F::integer(r, "gameid");
    _gameName = F::text(r, "gameName");
    _initMoney = F::integer(r, "initmoney");
    _initClothes = F::list(r, "initclothes");
    // Any nonzero number, negative ones included, turns the full edition on.
    _fullEdition = F::integer(r, "fullEdition") != 0;
    _adCoins = F::integer(r, "adcoins");
    _freeCoins = F::integer(r, "freecoins");
    _loginCoins = F::integer(r, "logincoins");
    _flurryId = F::text(r, "flurryId");
    _weichatId = F::text(r, "weichatId");
    _appStoreId = F::integer(r, "appStoreId");
    _moreGames = F::text(r, "moregames");
    _gameLanguage = F::text(r, "language");
    _weichatLink = F::text(r, "weichatLink");
    _weiboLink = F::text(r, "weiboLink");
    _fackbookLink = F::text(r, "fackbookLink");
    _twitterLink = F::text(r, "twitterLink");
    _weichatInfo = F::text(r, "weichatMSG");
    _weiboInfo = F::text(r, "weiboMSG");
    _fackbookInfo = F::text(r, "fackbookMSG");
    _twitterInfo = F::text(r, "twitterMSG");
}

// Sets the same empty values as static start-up: zeros, false, and empty texts and lists.
void JGameConfig::clear() {
    _gameId = _initMoney = _adCoins = _freeCoins = _loginCoins = _appStoreId = 0;
    _fullEdition = false;
    _initClothes.clear();
    _missingRequired.clear();
    for (auto* s : {&_gameName, &_flurryId, &_weichatId, &_moreGames, &_gameLanguage, &_weichatLink, &_weiboLink,
                    &_fackbookLink, &_twitterLink, &_weichatInfo, &_weiboInfo, &_fackbookInfo, &_twitterInfo})
        s->clear();
}

}  // namespace marbek

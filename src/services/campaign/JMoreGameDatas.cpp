#include "services/campaign/JMoreGameDatas.h"

#include <exception>

#include "framework/system/JConfig.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "rt/core/Trace.h"
#include "rt/io/NavigateToURL.h"
#include "rt/io/Xml.h"
#include "rt/system/Loop.h"
#include "services/ServiceSettings.h"

namespace marbek {

void JMoreGameDatas::useBuiltIn() {
    // A fresh run of the loop (tests) starts from the built-in links again.
    static const bool resetHooked = (rt::Loop::instance().addResetHandler([] { clear(); }), true);
    (void)resetHooked;
    if (_builtIn) return;
    _builtIn = true;
    _URL_ANDROID = ServiceSettings::MOREGAME_URL_ANDROID;
    _URL_IOS = ServiceSettings::MOREGAME_URL_IOS;
    _URL_PC = ServiceSettings::MOREGAME_URL_PC;
}

void JMoreGameDatas::clear() {
    _datas = false;
    _builtIn = false;
    useBuiltIn();
}

void JMoreGameDatas::initData() {
    useBuiltIn();
    if (_datas) return;
    _datas = true;
    std::shared_ptr<rt::XML> record;
    try {
        auto list = JEmbedClassPbjData::getEmbedData(JEmbedClassPbjData::TYPE_MOREGAME);
        const auto records = list->elements();
        if (!records.empty()) record = records.front();
    } catch (const std::exception& e) {
        rt::logError(std::string("More-games list cannot be read, the built-in links stay: ") + e.what());
        return;
    }
    if (!record) {
        rt::logError("More-games list has no record, the built-in links stay");
        return;
    }
    auto take = [&record](const char* name, std::string& link) {
        const std::string remote = record->childText(name);
        if (ServiceSettings::isWebLink(remote)) link = remote;
        else if (!remote.empty()) rt::logError(std::string("More-games link for ") + name +
                                               " is not an http or https link, the built-in one stays: " + remote);
    };
    take("android", _URL_ANDROID);
    take("ios", _URL_IOS);
    take("pc", _URL_PC);
}

std::string JMoreGameDatas::linkFor(int manufacturer) {
    useBuiltIn();
    switch (manufacturer) {
        case JConfig::MANUFACTURER_IOS: return _URL_IOS;
        case JConfig::MANUFACTURER_ANDROID: return _URL_ANDROID;
        case JConfig::MANUFACTURER_WINDOWS: return _URL_PC;
        default: return {};
    }
}

void JMoreGameDatas::moreGame() {
    // The game flow stores the list's text when it arrives; read it here if
    // nobody has yet, so the buttons open the remote links either way.
    if (!_datas && JEmbedClassPbjData::stored(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_MOREGAME))) initData();
    const std::string link = linkFor(JConfig::MANUFACTURER);
    if (link.empty()) return;
    rt::navigateToURL(rt::URLRequest(link), JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS ? "_blank" : "");
}

}  // namespace marbek

#include "services/campaign/JMoreGameDatas.h"

#include <exception>
#include <memory>
#include <vector>

#include "framework/system/JConfig.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "rt/core/Trace.h"
#include "rt/net/NavigateToURL.h"
#include "rt/files/Xml.h"
#include "rt/system/ResetStatic.h"
#include "services/ServiceSettings.h"

namespace marbek {

KeyedTable<std::shared_ptr<const JMoreGameDatas::Links>> JMoreGameDatas::_datas;
std::string JMoreGameDatas::_URL_ANDROID;
std::string JMoreGameDatas::_URL_IOS;
std::string JMoreGameDatas::_URL_PC;
bool JMoreGameDatas::_builtIn = false;

namespace {

// A fresh start of the system starts from the built-in links again.
const rt::ResetStatic resetsLinks{&JMoreGameDatas::clear};

}  // namespace

void JMoreGameDatas::useBuiltIn() {
    if (_builtIn) return;
    _builtIn = true;
    _URL_ANDROID = ServiceSettings::MOREGAME_URL_ANDROID;
    _URL_IOS = ServiceSettings::MOREGAME_URL_IOS;
    _URL_PC = ServiceSettings::MOREGAME_URL_PC;
}

void JMoreGameDatas::clear() {
    _datas.clear();
    _builtIn = false;
    useBuiltIn();
}

namespace {

using Links = JMoreGameDatas::Links;

// The first record's links; nothing when the list has no record.
std::shared_ptr<const Links> firstRecord(const std::shared_ptr<rt::XML>& list) {
    const auto records = list ? list->elements() : std::vector<std::shared_ptr<rt::XML>>();
    if (records.empty()) return nullptr;
    const auto& record = records.front();
    return std::make_shared<const Links>(
        Links{record->childText("android"), record->childText("ios"), record->childText("pc")});
}

// A hostile list may hold thousands of records: they are walked, and the
// tree freed, where the list is parsed rather than on a frame.
const bool readAhead =
    readTableAhead<std::shared_ptr<const Links>>(JEmbedClassPbjData::TYPE_MOREGAME, &firstRecord);

}  // namespace

void JMoreGameDatas::initData() {
    (void)readAhead;
    useBuiltIn();
    if (_datas.built()) return;
    std::shared_ptr<const Links> record;
    try {
        record = _datas.build(
            [] { return takeOrRead<std::shared_ptr<const Links>>(JEmbedClassPbjData::TYPE_MOREGAME, &firstRecord); });
    } catch (const std::exception& e) {
        rt::logError(std::string("More-games list cannot be read, the built-in links stay: ") + e.what());
        return;
    }
    if (!record) {
        rt::logError("More-games list has no record, the built-in links stay");
        return;
    }
    auto take = [](const char* name, const std::string& remote, std::string& link) {
        if (ServiceSettings::isWebLink(remote)) link = remote;
        else if (!remote.empty()) rt::logError(std::string("More-games link for ") + name +
                                               " is not an http or https link, the built-in one stays: " + remote);
    };
    take("android", record->android, _URL_ANDROID);
    take("ios", record->ios, _URL_IOS);
    take("pc", record->pc, _URL_PC);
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
    if (!_datas.built() && JEmbedClassPbjData::stored(JEmbedClassPbjData::keyOf(JEmbedClassPbjData::TYPE_MOREGAME))) initData();
    const std::string link = linkFor(JConfig::MANUFACTURER);
    if (link.empty()) return;
    rt::navigateToURL(rt::URLRequest(link), JConfig::MANUFACTURER == JConfig::MANUFACTURER_WINDOWS ? "_blank" : "");
}

}  // namespace marbek

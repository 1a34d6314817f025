#include "framework/data/JLanguageDatas.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/JGameConfig.h"
#include "framework/data/RecordTable.h"
#include "rt/core/Trace.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

std::optional<std::map<std::string, JLanguageDatas::Record>> JLanguageDatas::_datas;
std::string JLanguageDatas::_buildError;

namespace {

// A fresh start of the system reads the texts again.
const rt::ResetStatic resetsTexts{&JLanguageDatas::clear};

}  // namespace

namespace {

const char* const kFields[] = {"type",      "message_1", "message_2",      "message_3",      "message_4", "message_5",
                               "message_6", "message_7", "notification_1", "notification_2", "freeCoins"};

// The runtime's substring: negative ends count as 0, ends past the text as its
// length, and reversed ends are swapped.
std::string substring(const std::string& s, long start, long end) {
    const long n = static_cast<long>(s.size());
    start = std::clamp(start, 0L, n);
    end = std::clamp(end, 0L, n);
    if (start > end) std::swap(start, end);
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

long indexOf(const std::string& s, const char* what) {
    const auto pos = s.find(what);
    return pos == std::string::npos ? -1 : static_cast<long>(pos);
}

}  // namespace

void JLanguageDatas::initData() {
    if (_datas) return;
    // Marked as built before parsing: a text that does not parse leaves the
    // table empty for the run instead of failing again at every lookup.
    _datas.emplace();
    _buildError.clear();
    static const std::vector<RecordTable::Field> fields = [] {
        std::vector<RecordTable::Field> out;
        for (const char* field : kFields) out.push_back(RecordTable::text(field));
        return out;
    }();
    std::vector<std::shared_ptr<rt::Object>> records;
    try {
        records = RecordTable::read(JEmbedClassPbjData::TYPE_LANGUAGE, fields);
    } catch (const std::exception& e) {
        _buildError = e.what();
        throw;
    }
    for (const auto& rec : records) {
        Record record;
        for (const char* field : kFields) record[field] = rec->get(field).stringValue();
        (*_datas)[record["type"]] = std::move(record);
    }
}

std::string JLanguageDatas::problem() {
    try {
        initData();
    } catch (const std::exception&) {
        // Reported below from what the build kept.
    }
    if (!_buildError.empty()) return _buildError;
    if (!_datas->count(JGameConfig::GAME_LANGUAGE()))
        return "it has no record of type \"" + JGameConfig::GAME_LANGUAGE() + "\", the game's language";
    return "";
}

rt::Value JLanguageDatas::getLanguage(const std::string& t_id) {
    if (!_datas) initData();
    auto language = _datas->find(JGameConfig::GAME_LANGUAGE());
    if (language == _datas->end()) return rt::Value::null();
    auto text = language->second.find(t_id);
    if (text == language->second.end()) return rt::Value::null();
    return rt::Value(text->second);
}

std::shared_ptr<rt::Array> JLanguageDatas::getMessage(const std::string& t_type,
                                                      const std::shared_ptr<rt::Array>& t_value) {
    const rt::Value found = getLanguage(t_type);
    if (found.isNull()) {
        // The data files always hold every text; if one is missing the player
        // still gets a dialog that can be closed, and the log says what is missing.
        rt::logError("No text \"" + t_type + "\" for the language \"" + JGameConfig::GAME_LANGUAGE() +
                     "\" in language.xml");
        if (t_value) t_value->setLength(0);
        return rt::Array::make({"", t_type, "OK", rt::Value::null()});
    }
    const std::string s = found.stringValue();
    const long t = indexOf(s, "{t}"), m = indexOf(s, "{m}"), y = indexOf(s, "{y}"), no = indexOf(s, "{n}");
    const std::string title = substring(s, t + 3, m);
    std::string message = substring(s, m + 3, y);
    rt::Value first, second = rt::Value::null();
    if (no != -1) {
        first = substring(s, y + 3, no);
        second = substring(s, no + 3, static_cast<long>(s.size()));
    } else {
        first = substring(s, y + 3, static_cast<long>(s.size()));
    }
    if (t_value) {
        while (t_value->length() > 0) {
            const std::string place = "{" + std::to_string(t_value->length()) + "}";
            const std::string value = t_value->pop().toString();
            const auto pos = message.find(place);
            if (pos != std::string::npos) message.replace(pos, place.size(), value);
        }
    }
    return rt::Array::make({title, message, first, second});
}

void JLanguageDatas::clear() {
    _datas.reset();
    _buildError.clear();
}

}  // namespace marbek

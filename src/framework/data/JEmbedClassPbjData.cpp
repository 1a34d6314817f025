#include "framework/data/JEmbedClassPbjData.h"

#include "framework/data/DataReset.h"
#include "framework/data/XMLAsset.h"
#include "rt/core/Value.h"

namespace marbek {

std::map<std::string, std::string>& JEmbedClassPbjData::texts() {
    static std::map<std::string, std::string> store = [] {
        // The tables are built from these texts: a fresh start forgets both.
        registerDataReset();
        return std::map<std::string, std::string>();
    }();
    return store;
}

std::string JEmbedClassPbjData::keyOf(const std::string& type) { return "OBJ_" + rt::asciiUpper(type); }

void JEmbedClassPbjData::store(const std::string& key, std::string text) { texts()[key] = std::move(text); }

std::optional<std::string> JEmbedClassPbjData::stored(const std::string& key) {
    auto it = texts().find(key);
    if (it == texts().end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<rt::XML> JEmbedClassPbjData::getEmbedData(const std::string& t_type) {
    auto text = stored("OBJ_" + t_type);
    return XMLAsset::createXML(text ? rt::Value(*text) : rt::Value::null());
}

void JEmbedClassPbjData::clear() { texts().clear(); }

}  // namespace marbek

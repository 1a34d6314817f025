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

std::map<std::string, JEmbedClassPbjData::Parsed>& JEmbedClassPbjData::parsed() {
    static std::map<std::string, Parsed> trees;
    return trees;
}

void JEmbedClassPbjData::store(const std::string& key, std::string text) {
    texts()[key] = std::move(text);
    parsed().erase(key);
}

void JEmbedClassPbjData::storeParsed(const std::string& key, std::string text, std::shared_ptr<rt::XML> tree,
                                     std::exception_ptr error) {
    store(key, std::move(text));
    parsed()[key] = Parsed{std::move(tree), std::move(error)};
}

std::optional<std::string> JEmbedClassPbjData::stored(const std::string& key) {
    auto it = texts().find(key);
    if (it == texts().end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<rt::XML> JEmbedClassPbjData::getEmbedData(const std::string& t_type) {
    const std::string key = "OBJ_" + t_type;
    if (auto it = parsed().find(key); it != parsed().end()) {
        Parsed done = std::move(it->second);
        parsed().erase(it);
        if (done.error) std::rethrow_exception(done.error);
        return done.tree;
    }
    auto text = stored(key);
    return XMLAsset::createXML(text ? rt::Value(*text) : rt::Value::null());
}

void JEmbedClassPbjData::clear() {
    texts().clear();
    parsed().clear();
}

}  // namespace marbek

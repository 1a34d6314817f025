#include "framework/data/JEmbedClassPbjData.h"

#include <mutex>

#include "framework/data/XMLAsset.h"
#include "rt/core/Value.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

namespace {

// A fresh start of the system has no data texts; the tables built from them forget themselves too.
const rt::ResetStatic resetsTexts{&JEmbedClassPbjData::clear};

}  // namespace

std::map<std::string, std::string>& JEmbedClassPbjData::texts() {
    static std::map<std::string, std::string> store;
    return store;
}

std::string JEmbedClassPbjData::keyOf(const std::string& type) { return "OBJ_" + rt::asciiUpper(type); }

std::map<std::string, JEmbedClassPbjData::Parsed>& JEmbedClassPbjData::parsed() {
    static std::map<std::string, Parsed> trees;
    return trees;
}

std::map<std::string, std::any>& JEmbedClassPbjData::tables() {
    static std::map<std::string, std::any> ready;
    return ready;
}

namespace {

// The readers by key. Tables register theirs as the program starts, and the
// background worker looks them up while the loop's thread may register more.
struct Readers {
    std::mutex lock;
    std::map<std::string, JEmbedClassPbjData::Reader> byKey;
};

Readers& readers() {
    static Readers all;
    return all;
}

}  // namespace

void JEmbedClassPbjData::store(const std::string& key, std::string text) {
    texts()[key] = std::move(text);
    parsed().erase(key);
    tables().erase(key);
}

void JEmbedClassPbjData::storeParsed(const std::string& key, std::string text, std::shared_ptr<rt::XML> tree,
                                     std::exception_ptr error, std::any table) {
    store(key, std::move(text));
    if (tree || error) parsed()[key] = Parsed{std::move(tree), std::move(error)};
    if (table.has_value()) tables()[key] = std::move(table);
}

void JEmbedClassPbjData::readAheadWith(const std::string& type, Reader reader) {
    std::lock_guard<std::mutex> hold(readers().lock);
    readers().byKey[keyOf(type)] = std::move(reader);
}

std::any JEmbedClassPbjData::readAhead(const std::string& key, const std::shared_ptr<rt::XML>& tree) {
    Reader reader;
    {
        std::lock_guard<std::mutex> hold(readers().lock);
        auto it = readers().byKey.find(key);
        if (it == readers().byKey.end()) return {};
        reader = it->second;
    }
    return reader(tree);
}

std::any JEmbedClassPbjData::takeTable(const std::string& t_type) {
    auto it = tables().find(keyOf(t_type));
    if (it == tables().end()) return {};
    std::any table = std::move(it->second);
    tables().erase(it);
    return table;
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
    // Parsed where it is kept: a table's text is read, not copied on the way.
    auto it = texts().find(key);
    if (it == texts().end()) return XMLAsset::createXML(rt::Value::null());
    return XMLAsset::fromText(it->second);
}

void JEmbedClassPbjData::clear() {
    texts().clear();
    parsed().clear();
    tables().clear();
}

}  // namespace marbek

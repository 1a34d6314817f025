/*
 * Keeps keychain items in a single JSON file. Each operation loads the whole file into a map keyed
 * by (group, key), changes the map, and writes the whole map back. load and save are the only
 * paths to the file, so each call sees what the previous one saved. A save that throws is logged
 * and answered as kIOFailure.
 */
#include "native/common/KeychainStore.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"
#include "rt/files/File.h"

namespace marbek::native {

KeychainStore KeychainStore::inStorageFolder() {
    return KeychainStore(rt::File::applicationStorageDirectory()->resolvePath("keychain.json")->nativePath());
}

KeychainStore::Items KeychainStore::load() {
    Items items;
    std::ifstream in(path_, std::ios::binary);
    // A missing or unreadable file counts as an empty keychain, not an error.
    if (!in) return items;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        // at() throws on a missing member and get<std::string>() throws on a non-text value. Any
        // malformed item therefore lands in the catch, and the whole file is set aside.
        for (const auto& item : doc.at("items"))
            items[{item.at("group").get<std::string>(), item.at("key").get<std::string>()}] =
                item.at("value").get<std::string>();
    } catch (const std::exception&) {
        const std::string aside = path_ + ".damaged";
        std::error_code ec;
        // The rename error is ignored; either way the keychain answers empty, and the next save
        // starts a new file.
        std::filesystem::rename(path_, aside, ec);
        rt::logError("keychain: " + path_ + " is damaged; set aside as " + aside + ", starting empty");
        // Items read before the bad one are dropped too, so a half-read file is never mixed into
        // later saves.
        items.clear();
    }
    return items;
}

bool KeychainStore::save(const Items& items) {
    nlohmann::json doc;
    doc["items"] = nlohmann::json::array();
    // The map orders the output by group, then key, so the same items always serialize to the same
    // text.
    for (const auto& [id, value] : items) doc["items"].push_back({{"group", id.first}, {"key", id.second}, {"value", value}});
    const std::string data = doc.dump();

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // Written at once rather than through the runtime's writer: the caller
    // is answered with the outcome. Mode 0600 from the temporary's first
    // instant: the values are never readable by others.
    try {
        rt::replaceFileAtomically(path_, reinterpret_cast<const uint8_t*>(data.data()), data.size(), S_IRUSR | S_IWUSR);
    } catch (const std::exception& e) {
        rt::logError(std::string("keychain: ") + e.what());
        return false;
    }
    return true;
}

// Returns nullopt when the item is absent; a damaged file reads as absent as well.
std::optional<std::string> KeychainStore::fetch(const std::string& key, const std::string& group) {
    const Items items = load();
    auto it = items.find({group, key});
    if (it == items.end()) return std::nullopt;
    return it->second;
}

int32_t KeychainStore::insert(const std::string& key, const std::string& value, const std::string& group) {
    // An empty key is refused as kParam before the file is touched.
    if (key.empty()) return kParam;
    Items items = load();
    // Insert never overwrites: an existing (group, key) answers kDuplicateItem and leaves the file
    // unchanged.
    if (items.count({group, key})) return kDuplicateItem;
    items[{group, key}] = value;
    return save(items) ? kSuccess : kIOFailure;
}

int32_t KeychainStore::update(const std::string& key, const std::string& value, const std::string& group) {
    if (key.empty()) return kParam;
    Items items = load();
    auto it = items.find({group, key});
    if (it == items.end()) return kItemNotFound;
    it->second = value;
    return save(items) ? kSuccess : kIOFailure;
}

int32_t KeychainStore::insertOrUpdate(const std::string& key, const std::string& value, const std::string& group) {
    if (key.empty()) return kParam;
    Items items = load();
    // Unlike insert and update, this does not check whether the item exists; operator[] either
    // creates it or overwrites it.
    items[{group, key}] = value;
    return save(items) ? kSuccess : kIOFailure;
}

int32_t KeychainStore::remove(const std::string& key, const std::string& group) {
    if (key.empty()) return kParam;
    Items items = load();
    // erase returns the count removed (0 or 1), so an absent item answers kItemNotFound without
    // saving.
    if (!items.erase({group, key})) return kItemNotFound;
    return save(items) ? kSuccess : kIOFailure;
}

}  // namespace marbek::native

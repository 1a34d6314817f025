#pragma once
// The stand-in's keychain: text items by access group and key, kept in
// "keychain.json" in the storage folder. The file is readable and writable by
// the user only (mode 0600, also while it is being replaced), and no value is
// ever written to a log. A damaged file is set aside as "keychain.json.damaged"
// (with a message naming it) and the keychain starts empty, so nothing is lost.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace marbek::native {

class KeychainStore {
public:
    // Result codes as the device keychain answers them.
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kParam = -50;
    static constexpr int32_t kDuplicateItem = -25299;
    static constexpr int32_t kItemNotFound = -25300;
    static constexpr int32_t kIOFailure = -36;

    explicit KeychainStore(std::string path) : path_(std::move(path)) {}
    // The store in the current storage folder.
    static KeychainStore inStorageFolder();

    std::optional<std::string> fetch(const std::string& key, const std::string& group);
    int32_t insert(const std::string& key, const std::string& value, const std::string& group);
    int32_t update(const std::string& key, const std::string& value, const std::string& group);
    int32_t insertOrUpdate(const std::string& key, const std::string& value, const std::string& group);
    int32_t remove(const std::string& key, const std::string& group);

    const std::string& path() const { return path_; }

private:
    using Items = std::map<std::pair<std::string, std::string>, std::string>;  // (group, key) -> value
    Items load();
    bool save(const Items& items);

    std::string path_;
};

}  // namespace marbek::native

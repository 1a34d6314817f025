#pragma once
// The device keychain, through the common extension's context. The access
// group goes to the native side only when it is neither null nor empty.
//
// Answers: get gives the stored text or null; the others give the keychain's
// result code (KeychainErrors). An answer that is not a whole number in the
// int range is not taken for success: it reads as KeychainErrors::decode. With
// no usable context nothing is called: get answers null, the others
// KeychainErrors::notAvailable.
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/extension/ExtensionContext.h"

namespace marbek {

class Keychain {
public:
    void init(const rt::ExtensionContextPtr& context) { extensionContext = context; }

    rt::Value get(const std::string& key, const std::string& accessGroup = "");
    int32_t add(const std::string& key, const std::string& value, const std::string& accessGroup = "");
    int32_t update(const std::string& key, const std::string& value, const std::string& accessGroup = "");
    int32_t addOrUpdate(const std::string& key, const std::string& value, const std::string& accessGroup = "");
    int32_t remove(const std::string& key, const std::string& accessGroup = "");

    const rt::ExtensionContextPtr& context() const { return extensionContext; }

private:
    int32_t callForCode(const char* function, rt::Args args, const std::string& accessGroup);

    rt::ExtensionContextPtr extensionContext;
};

}  // namespace marbek

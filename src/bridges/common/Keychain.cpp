/*
 * Keychain calls through the common extension's context. Each write method builds its arguments
 * and goes through callForCode, which appends the access group and turns the answer into a result
 * code; get makes its own call because it answers text, not a code.
 */
#include "bridges/common/Keychain.h"

#include <cmath>

#include "bridges/common/BridgeCall.h"
#include "bridges/common/FunNames.h"
#include "bridges/common/KeychainErrors.h"

namespace marbek {

namespace {

// A result code is a whole number in the int range; anything else is a fault
// of the native side, and must not pass for success.
int32_t toResultCode(const rt::Value& v) {
    // An int answer is taken as it is.
    if (v.isInt()) return v.intValue();
    if (v.isDouble()) {
        const double d = v.doubleValue();
        // 3.0 passes as 3; 2.5, NaN, infinity or 2147483648.0 fail and fall to decode.
        if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
            return static_cast<int32_t>(d);
    }
    return KeychainErrors::decode;
}

}  // namespace

int32_t Keychain::callForCode(const char* function, rt::Args args, const std::string& accessGroup) {
    // The access group always goes last, after key and value.
    if (!accessGroup.empty()) args.emplace_back(accessGroup);
    rt::Value answer;
    // No usable context: notAvailable, so a skipped call is never read as success.
    if (!callContext(extensionContext, "Keychain", function, args, answer)) return KeychainErrors::notAvailable;
    return toResultCode(answer);
}

rt::Value Keychain::get(const std::string& key, const std::string& accessGroup) {
    rt::Args args{rt::Value(key)};
    if (!accessGroup.empty()) args.emplace_back(accessGroup);
    rt::Value answer;
    if (!callContext(extensionContext, "Keychain", FunNames::fetchString, args, answer)) return rt::Value(nullptr);
    // Any non-text answer, such as a number or null, becomes null.
    return answer.isString() ? answer : rt::Value(nullptr);
}

int32_t Keychain::add(const std::string& key, const std::string& value, const std::string& accessGroup) {
    return callForCode(FunNames::insertString, {rt::Value(key), rt::Value(value)}, accessGroup);
}

int32_t Keychain::update(const std::string& key, const std::string& value, const std::string& accessGroup) {
    return callForCode(FunNames::updateString, {rt::Value(key), rt::Value(value)}, accessGroup);
}

int32_t Keychain::addOrUpdate(const std::string& key, const std::string& value, const std::string& accessGroup) {
    return callForCode(FunNames::insertOrUpdateString, {rt::Value(key), rt::Value(value)}, accessGroup);
}

int32_t Keychain::remove(const std::string& key, const std::string& accessGroup) {
    return callForCode(FunNames::deleteString, {rt::Value(key)}, accessGroup);
}

}  // namespace marbek

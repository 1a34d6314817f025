/*
 * Declares the preference tool, a ToolBase whose two methods address one value by setting name,
 * key type and key name. getValue hands back the native answer as it comes.
 */
#pragma once
// The toolkit's named preference values (kinds: PreferenceType).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class PreferenceCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "PreferenceCont"; }

    rt::Value getValue(const std::string& settingName, const std::string& keyType, const std::string& keyName);
    void setValue(const std::string& settingName, const std::string& keyType, const std::string& keyName, const rt::Value& value);
};

}  // namespace marbek::toolkit

#pragma once
// The toolkit's intents: installing a package, opening a settings page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class IntentCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "IntentCont"; }

    void installAPK(const std::string& path);
    void openSettings(const std::string& settingsType);
};

}  // namespace marbek::toolkit

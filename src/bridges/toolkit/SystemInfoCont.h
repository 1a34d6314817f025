#pragma once
// The toolkit's system information, as the native side reports it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class SystemInfoCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "SystemInfoCont"; }

    rt::Value getBuildInfo();
    rt::Value getHardwareInfo();
    rt::Value getTelephony();
    rt::Value getConnectivityInfo();
    rt::Value getDisplayMetricsInfo();
};

}  // namespace marbek::toolkit

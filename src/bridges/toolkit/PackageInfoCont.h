#pragma once
// The toolkit's information about the installed package.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class PackageInfoCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "PackageInfoCont"; }

    rt::Value getPackageName();
};

}  // namespace marbek::toolkit

/*
 * Declares the restart tool: a ToolBase whose calls carry the class name "RestartCont", with
 * restartApp and rebootApp each taking an integer key that has its own default.
 */
#pragma once
// The toolkit's restarting the application.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class RestartCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "RestartCont"; }

    void restartApp(int32_t key = 0);
    void rebootApp(int32_t key = 1000);
};

}  // namespace marbek::toolkit

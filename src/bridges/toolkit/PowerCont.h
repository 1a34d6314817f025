#pragma once
// The toolkit's power: wake locks (flags: PowerType), sleep, and keeping the screen on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/toolkit/ToolBase.h"
#include "rt/files/ByteArray.h"

namespace marbek::toolkit {

class PowerCont : public ToolBase {
public:
    using ToolBase::ToolBase;
    std::string className() const override { return "PowerCont"; }

    void release(int32_t flags);
    void acquire(int32_t flags, int32_t timeout = 0);
    void reboot(const std::string& reason = "");
    void goToSleep(int32_t time);
    bool isScreenOn();
    void userActivity(int32_t when, bool noChangeLights);
    void flagKeepScreenOn();

private:
    static void requireFlags(int32_t flags);
};

}  // namespace marbek::toolkit

#pragma once
// The device toolkit's facade. This program carries no native side for the
// toolkit, so the facade hands out no tool: every tool property answers null
// and isSupported false. Callers must allow for a null tool.
#include <memory>

namespace marbek::toolkit {

class IntentCont;
class StorageCont;
class SystemInfoCont;
class VibratorCont;
class PackageInfoCont;
class PreferenceCont;
class PowerCont;
class RestartCont;

class ANEToolkit {
public:
    static constexpr const char* EXT_ID = "org.vantrel.ane.ANEToolkit";

    static std::shared_ptr<IntentCont> intent() { return nullptr; }
    static std::shared_ptr<StorageCont> storage() { return nullptr; }
    static std::shared_ptr<SystemInfoCont> systemInfo() { return nullptr; }
    static std::shared_ptr<VibratorCont> vibrator() { return nullptr; }
    static std::shared_ptr<PackageInfoCont> packageInfo() { return nullptr; }
    static std::shared_ptr<PreferenceCont> preference() { return nullptr; }
    static std::shared_ptr<PowerCont> power() { return nullptr; }
    static std::shared_ptr<RestartCont> restart() { return nullptr; }

protected:
    static bool isSupported() { return false; }
};

}  // namespace marbek::toolkit

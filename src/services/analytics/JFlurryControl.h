#pragma once
// Event analytics: opens the analytics session at start and logs the named
// events of the player's actions (the EVENT_ names below; only "AdLink"
// carries parameters, the tapped campaign's id and item name).
//
// Nothing is reported back: an absent extension, or the desktop, leaves the
// events to the bridge, which drops them with a debug line.
#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"

namespace marbek {

class JFlurryControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JFlurryControl)

public:
    static constexpr const char* EVENT_STARTGAME = "StartGame";
    static constexpr const char* EVENT_MOREGAMES = "MoreGames";
    static constexpr const char* EVENT_ADTOUCH = "AdTouch";
    static constexpr const char* EVENT_FREECOINS = "FreeCoins";
    static constexpr const char* EVENT_IMAGETIMELINE = "ImageTimeline";
    static constexpr const char* EVENT_IMAGEWXSCENESESSION = "ImageWXSceneSession";
    static constexpr const char* EVENT_LINKTIMELINE = "LinkTimeline";
    static constexpr const char* EVENT_LINKWXSCENESESSION = "LinkWXSceneSession";
    static constexpr const char* EVENT_ADLINK = "AdLink";

    // Starts the session with the built-in application key, on iOS and
    // Android when the extension is there. An error of the extension call is
    // reported on standard error and start-up goes on.
    virtual void initFlurry();
    // Logs t_eventType with the members of t_obj as parameters (none for null).
    virtual void logEvent(const std::string& t_eventType, const rt::Value& t_obj = nullptr);
};

}  // namespace marbek

#pragma once
// The event record of the game's bus: a type (the name of its constant) and
// one untyped payload. Never bubbles, never cancelable.
#include <memory>
#include <string>

#include "rt/core/Event.h"

namespace marbek {

class JEvent : public rt::Event {
public:
    static constexpr const char* ROOT_CREATED = "ROOT_CREATED";
    static constexpr const char* ENTER_FRAME = "ENTER_FRAME";
    static constexpr const char* SELECT_MAP = "SELECT_MAP";
    static constexpr const char* COSPLAY_SELECT = "COSPLAY_SELECT";
    static constexpr const char* UI_UPDATE = "UI_UPDATE";
    static constexpr const char* UI_UPDATE_PLAYER = "UI_UPDATE_PLAYER";
    static constexpr const char* AD_READY = "AD_READY";
    static constexpr const char* AD_INTERSTITIAL_LOADED = "AD_INTERSTITIAL_LOADED";
    static constexpr const char* AD_INTERSTITIAL_FAILEDLOAD = "AD_INTERSTITIAL_FAILEDLOAD";
    static constexpr const char* AD_INTERSTITIAL_OPENED = "AD_INTERSTITIAL_OPENED";
    static constexpr const char* AD_INTERSTITIAL_CLOSED = "AD_INTERSTITIAL_CLOSED";
    static constexpr const char* AD_SHOW_INTERSTITIAL = "AD_SHOW_INTERSTITIAL";
    static constexpr const char* SYSTEM_DEACTIVE = "SYSTEM_DEACTIVE";
    static constexpr const char* SYSTEM_ACTIVE = "SYSTEM_ACTIVE";
    static constexpr const char* MOREGAMES_READY = "MOREGAMES_READY";
    static constexpr const char* TOUCH_CLICK = "TOUCH_CLICK";
    static constexpr const char* PLAYER_CHANGE_CLOTHES = "PLAYER_CHANGE_CLOTHES";
    // The save store's news: the save could not be written (payload: the
    // cause), once per run of failures; and it has been written after all.
    static constexpr const char* SAVE_FAILED = "SAVE_FAILED";
    static constexpr const char* SAVE_WRITTEN = "SAVE_WRITTEN";

    explicit JEvent(std::string type) : rt::Event(std::move(type), false, false) {}

    std::string className() const override { return "JEvent"; }
    std::shared_ptr<rt::Event> clone() const override;

    // The payload; null unless the dispatcher gave one.
    rt::Value object = rt::Value::null();

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool setBuiltin(std::string_view name, const rt::Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

}  // namespace marbek

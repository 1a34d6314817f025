#pragma once
// The photo album. addBitmapData() saves a copy of the picture as it is at
// the call as a PNG in the album folder, and reports "complete" (or "error",
// an ErrorEvent saying why) later, on the loop, never inside the call.
//
// The album folder is <storage>/album when the run has --storage, otherwise
// "Marbek" in the user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures).
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/display/BitmapData.h"

namespace rt {

class CameraRoll : public EventDispatcher {
public:
    static std::shared_ptr<CameraRoll> make() { return std::make_shared<CameraRoll>(); }

    std::string className() const override { return "CameraRoll"; }
    bool isDynamic() const override { return false; }

    static bool supportsAddBitmapData() { return true; }
    static bool supportsBrowseForImage() { return false; }

    // TypeError for null, ArgumentError for a disposed bitmap; everything else
    // (a folder that cannot be made, a full disk) arrives as "error".
    void addBitmapData(const BitmapDataPtr& bitmap);

    static std::string albumDirectory();
    // The path of the last picture saved by this object (empty before the first).
    const std::string& lastSavedPath() const { return lastSaved_; }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool hasBuiltin(std::string_view name) const override;

private:
    std::string lastSaved_;
};

using CameraRollPtr = std::shared_ptr<CameraRoll>;

}  // namespace rt

/*
 * Holds the two encoder option objects, one per codec, each a non-dynamic script object with a
 * single setting. Each exposes its one field to script through the builtin hooks: get, set and has
 * all match only that field's name, and get and set return false for any other name. Values
 * written from script are converted on the way in, the JPEG quality with toInt32 and the PNG flag
 * with toBoolean.
 */
#pragma once
// The options BitmapData::encode() takes: which codec, and its settings.
#include "PropertyNames.h"
#include "rt/core/Value.h"

namespace rt {

class JPEGEncoderOptions : public ScriptObject {
public:
    explicit JPEGEncoderOptions(int quality = 80) : quality(quality) {}
    std::string className() const override { return "JPEGEncoderOptions"; }
    bool isDynamic() const override { return false; }
    int quality;  // 1..100

protected:
    bool getBuiltin(std::string_view n, Value& out) const override {
        // Returning false leaves other names to the caller's normal lookup.
        if (n != "quality") return false;
        out = quality;
        return true;
    }
    bool setBuiltin(std::string_view n, const Value& v) override {
        if (n != "quality") return false;
        // toInt32 turns any script value into an integer, so a fractional quality such as 75.9 is
        // stored as 75.
        quality = v.toInt32();
        return true;
    }
    bool hasBuiltin(std::string_view n) const override { return n == "quality"; }
};

class PNGEncoderOptions : public ScriptObject {
public:
    explicit PNGEncoderOptions(bool fastCompression = false) : fastCompression(fastCompression) {}
    std::string className() const override { return "PNGEncoderOptions"; }
    bool isDynamic() const override { return false; }
    bool fastCompression;

protected:
    bool getBuiltin(std::string_view n, Value& out) const override {
        if (n != "fastCompression") return false;
        out = fastCompression;
        return true;
    }
    bool setBuiltin(std::string_view n, const Value& v) override {
        if (n != "fastCompression") return false;
        // Any script value is reduced to a boolean here, so 1 or a non-empty string turn fast
        // compression on.
        fastCompression = v.toBoolean();
        return true;
    }
    bool hasBuiltin(std::string_view n) const override { return n == "fastCompression"; }
};

}  // namespace rt

#pragma once
// A GDT banner size in points; both sides 32-bit integers converted from
// numbers as the runtime converts to int (fraction cut toward zero, NaN and
// infinities 0, wrap-around beyond the range).
#include <memory>

#include "rt/core/Value.h"

namespace marbek {

class GDTSize : public rt::ScriptObject {
public:
    explicit GDTSize(double w = 320, double h = 50) : _width(rt::toInt32(w)), _height(rt::toInt32(h)) {}
    static std::shared_ptr<GDTSize> make(double w = 320, double h = 50) { return std::make_shared<GDTSize>(w, h); }

    std::string className() const override { return "GDTSize"; }
    bool isDynamic() const override { return false; }

    int32_t width() const { return _width; }
    void setWidth(double w) { _width = rt::toInt32(w); }
    int32_t height() const { return _height; }
    void setHeight(double h) { _height = rt::toInt32(h); }
    bool equals(const std::shared_ptr<GDTSize>& adsize) const {
        return adsize && adsize->_width == _width && adsize->_height == _height;
    }

protected:
    bool getBuiltin(std::string_view name, rt::Value& out) const override {
        if (name == "width") out = _width;
        else if (name == "height") out = _height;
        else return false;
        return true;
    }

private:
    int32_t _width;
    int32_t _height;
};

using GDTSizePtr = std::shared_ptr<GDTSize>;

}  // namespace marbek

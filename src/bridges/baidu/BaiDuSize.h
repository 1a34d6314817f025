#pragma once
// A Baidu banner size in points. Both sides are 32-bit integers, converted
// from numbers as the runtime converts to int (fraction cut toward zero, NaN
// and infinities 0, wrap-around beyond the range).
#include <memory>

#include "rt/core/Value.h"

namespace marbek {

class BaiDuSize : public rt::ScriptObject {
public:
    explicit BaiDuSize(double w = 320, double h = 50) : _width(rt::toInt32(w)), _height(rt::toInt32(h)) {}
    static std::shared_ptr<BaiDuSize> make(double w = 320, double h = 50) { return std::make_shared<BaiDuSize>(w, h); }

    std::string className() const override { return "BaiDuSize"; }
    bool isDynamic() const override { return false; }

    int32_t width() const { return _width; }
    void setWidth(double w) { _width = rt::toInt32(w); }
    int32_t height() const { return _height; }
    void setHeight(double h) { _height = rt::toInt32(h); }
    bool equals(const std::shared_ptr<BaiDuSize>& adsize) const {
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

using BaiDuSizePtr = std::shared_ptr<BaiDuSize>;

}  // namespace marbek

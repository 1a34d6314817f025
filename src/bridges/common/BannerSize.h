#pragma once
// A banner size in points, the shape both ad networks' bridges give their
// size class (Self names itself with CLASS_NAME). Both sides are 32-bit
// integers, converted from numbers as the runtime converts to int (fraction
// cut toward zero, NaN and infinities 0, wrap-around beyond the range).
#include <memory>
#include <string>
#include <utility>

#include "rt/core/Value.h"

namespace marbek {

template <class Self>
class BannerSize : public rt::ScriptObject {
public:
    explicit BannerSize(double w = 320, double h = 50) : _width(rt::toInt32(w)), _height(rt::toInt32(h)) {}
    static std::shared_ptr<Self> make(double w = 320, double h = 50) { return std::make_shared<Self>(w, h); }

    std::string className() const override { return Self::CLASS_NAME; }
    bool isDynamic() const override { return false; }

    int32_t width() const { return _width; }
    void setWidth(double w) { _width = rt::toInt32(w); }
    int32_t height() const { return _height; }
    void setHeight(double h) { _height = rt::toInt32(h); }
    bool equals(const std::shared_ptr<Self>& adsize) const {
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

// The two whole numbers of a size the native side sends as text, "W_H" (a
// received banner's level, a screen size): the first two "_"-separated parts
// read as integers, each NaN where its part is missing or has no digits.
std::pair<double, double> splitSize(const std::string& text);

}  // namespace marbek

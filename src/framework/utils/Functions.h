#pragma once
// Static helpers of the game: deep copies, compressed serialisation, list
// parsing, text-field and HTML helpers, display-list coordinates and a little
// geometry. Only deepClone has callers in the game itself (the save store and
// the clothing tasks); the others are kept for tools and debugging.
#include <memory>
#include <string>
#include <vector>

#include "rt/core/Value.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Point.h"

namespace rt {
class ByteArray;
class Shape;
class TextField;
}  // namespace rt

namespace marbek {

class Functions {
public:
    Functions() = delete;  // static operations only

    // AMF 3, then zlib.
    static std::shared_ptr<rt::ByteArray> objectToByteArray(const rt::Value& t_obj);
    // Inflates (bytes that do not inflate are read as they are) and reads one
    // AMF 3 value from the start; null for a missing argument or unreadable data.
    static rt::Value byteArrayToObject(const std::shared_ptr<rt::ByteArray>& t_bytearray);
    // The nearest ancestor of shape that is a T; null when there is none.
    template <class T>
    static std::shared_ptr<T> checkParent(const std::shared_ptr<rt::DisplayObject>& shape);
    // Nothing to release on this runtime.
    static void cleanupMemory() {}
    // A copy that shares nothing with the source, by writing and reading AMF 3.
    static rt::Value deepClone(const rt::Value& source);
    // Integers each followed by the one-character separator inx, in order; a
    // piece that is not a number gives 0. A trailing piece without its
    // separator is read too.
    static std::vector<int> StringToArray(const std::string& value, const std::string& inx);
    static std::shared_ptr<rt::Shape> dropShape(double wid, double hit, double alp, uint32_t color);
    static std::string createHtmlText(const std::string& t_value, bool t_b = false, bool t_u = false,
                                      const rt::Value& t_size = 12, const std::string& t_color = "#FFFFFF",
                                      bool t_n = false);
    static std::shared_ptr<rt::TextField> createTextField(const std::string& value);
    static std::shared_ptr<rt::Point> globalXY(const std::shared_ptr<rt::DisplayObject>& who);
    static std::shared_ptr<rt::Point> globalXYByPoint(const rt::Point& p, const std::shared_ptr<rt::DisplayObject>& who);
    static std::shared_ptr<rt::Point> localXY(const std::shared_ptr<rt::DisplayObject>& who,
                                              const std::shared_ptr<rt::DisplayObject>& targetContainer);
    static std::shared_ptr<rt::Point> localXYByPoint(const rt::Point& p, const std::shared_ptr<rt::DisplayObject>& who,
                                                     const std::shared_ptr<rt::DisplayObject>& targetContainer);
    // Angle in radians of the vector from p1 to p2, each [x, y].
    static double checkRadian(const std::vector<double>& p1, const std::vector<double>& p2);
    static double checkDis(const rt::Point& p1, const rt::Point& p2);
    static double checkAllSpeed(double xS, double yS, double zS);
    // value2 multiplied by value3 value1 times, for value1 from 1 to 10; NaN otherwise.
    static double getISCMValue(double value1, double value2, double value3);
};

template <class T>
std::shared_ptr<T> Functions::checkParent(const std::shared_ptr<rt::DisplayObject>& shape) {
    for (auto p = shape ? shape->parent() : nullptr; p; p = p->parent())
        if (auto hit = std::dynamic_pointer_cast<T>(p)) return hit;
    return nullptr;
}

}  // namespace marbek

/*
 * Static helpers over the runtime. Values are serialised with ByteArray's writeObject and read
 * back with readObject: compressed for storage, uncompressed for deep copies. The coordinate
 * helpers take a point from a child's parent space to global space with localToGlobal, then into a
 * target container with globalToLocal. They throw on a missing object or parent. The rest builds
 * HTML snippets, filled rectangles and text fields, splits number lists and does small geometry.
 */
#include "framework/utils/Functions.h"

#include <cmath>
#include <limits>

#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/display/Shape.h"
#include "rt/display/TextField.h"
#include "rt/files/ByteArray.h"

namespace marbek {

std::shared_ptr<rt::ByteArray> Functions::objectToByteArray(const rt::Value& t_obj) {
    auto bytes = rt::ByteArray::make();
    bytes->writeObject(t_obj);
    // Compressed after writing, so byteArrayToObject has to inflate before it can read the value.
    bytes->compress();
    return bytes;
}

rt::Value Functions::byteArrayToObject(const std::shared_ptr<rt::ByteArray>& t_bytearray) {
    if (!t_bytearray) return rt::Value::null();
    try {
        t_bytearray->uncompress();
    } catch (const std::exception&) {
        // Not compressed: read the bytes as they are.
    }
    try {
        // readObject reads from the current position, so rewinding reads from the first byte
        // whatever position the caller left.
        t_bytearray->setPosition(0);
        return t_bytearray->readObject();
    } catch (const std::exception& e) {
        rt::logError(std::string("Functions.byteArrayToObject: unreadable data: ") + e.what());
        return rt::Value::null();
    }
}

rt::Value Functions::deepClone(const rt::Value& source) {
    // Unlike byteArrayToObject, nothing here catches a failed write or read; the exception reaches
    // the caller.
    rt::ByteArray bytes;
    bytes.writeObject(source);
    bytes.setPosition(0);
    return bytes.readObject();
}

std::vector<int> Functions::StringToArray(const std::string& value, const std::string& inx) {
    std::vector<int> out;
    // An empty separator would match at every position without advancing start, so it gives an
    // empty list instead of looping.
    if (inx.empty()) return out;
    size_t start = 0;
    while (start < value.size()) {
        size_t pos = value.find(inx, start);
        const size_t end = pos == std::string::npos ? value.size() : pos;
        out.push_back(rt::toInt32(rt::stringToNumber(value.substr(start, end - start))));
        // For "3,5,7" the last piece is read up to the end of the string. For "3,5,7," start
        // reaches the size after the final comma and the loop ends, so no empty piece follows;
        // both give [3, 5, 7].
        if (pos == std::string::npos) break;
        start = pos + inx.size();
    }
    return out;
}

std::string Functions::createHtmlText(const std::string& t_value, bool t_b, bool t_u, const rt::Value& t_size,
                                      const std::string& t_color, bool t_n) {
    std::string text = t_value;
    if (t_b) text = "<b>" + text + "</b>";
    // Underline wraps bold, and the newline stays inside the font tag: ("Hi", true, true) gives
    // <font color ='#FFFFFF' size='12'><u><b>Hi</b></u></font>.
    if (t_u) text = "<u>" + text + "</u>";
    if (t_n) text += "\n";
    return "<font color ='" + t_color + "' size='" + t_size.toString() + "'>" + text + "</font>";
}

std::shared_ptr<rt::Shape> Functions::dropShape(double wid, double hit, double alp, uint32_t color) {
    auto shape = rt::Shape::make();
    auto& g = shape->graphics();
    g->clear();
    g->lineStyle(0, 0, 1);
    g->beginFill(color, 1);
    g->drawRect(0, 0, wid, hit);
    g->endFill();
    shape->setX(0);
    shape->setY(0);
    // The fill is drawn fully opaque; the shape's alpha alone gives its transparency.
    shape->setAlpha(alp);
    return shape;
}

std::shared_ptr<rt::TextField> Functions::createTextField(const std::string& value) {
    auto field = std::make_shared<rt::TextField>();
    // With mouse input off, the field takes no clicks from the objects beneath it.
    field->setMouseEnabled(false);
    field->setHtmlText(value);
    return field;
}

std::shared_ptr<rt::Point> Functions::globalXY(const std::shared_ptr<rt::DisplayObject>& who) {
    if (!who) throw rt::Error("Functions - globalXY 没有who", 0);
    auto parent = who->parent();
    if (!parent) throw rt::Error("globalXY 传进的对象 不在现实列表哦", 0);
    // who's x and y are in its parent's coordinates, so the parent converts them; an object
    // without a parent throws.
    return rt::Point::make(parent->localToGlobal(rt::PointData{who->x(), who->y()}));
}

std::shared_ptr<rt::Point> Functions::globalXYByPoint(const rt::Point& p, const std::shared_ptr<rt::DisplayObject>& who) {
    if (!who) throw rt::Error("Functions - globalXY 没有who", 0);
    auto parent = who->parent();
    if (!parent) throw rt::Error("globalXY 传进的对象 不在显示列表哦", 0);
    // p is taken in who's parent's coordinate space, not in who's own.
    return rt::Point::make(parent->localToGlobal(p.data()));
}

namespace {

// A missing target container is a null reference: an error the dispatch can
// catch and log, not a dereference that ends the process.
const std::shared_ptr<rt::DisplayObject>& target(const std::shared_ptr<rt::DisplayObject>& targetContainer) {
    if (!targetContainer)
        throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
    return targetContainer;
}

}  // namespace

std::shared_ptr<rt::Point> Functions::localXY(const std::shared_ptr<rt::DisplayObject>& who,
                                              const std::shared_ptr<rt::DisplayObject>& targetContainer) {
    const auto global = globalXY(who);
    // A null target container throws a TypeError from target() only after the global point has
    // been computed.
    return rt::Point::make(target(targetContainer)->globalToLocal(global->data()));
}

std::shared_ptr<rt::Point> Functions::localXYByPoint(const rt::Point& p, const std::shared_ptr<rt::DisplayObject>& who,
                                                     const std::shared_ptr<rt::DisplayObject>& targetContainer) {
    const auto global = globalXYByPoint(p, who);
    return rt::Point::make(target(targetContainer)->globalToLocal(global->data()));
}

double Functions::checkRadian(const std::vector<double>& p1, const std::vector<double>& p2) {
    const auto at = [](const std::vector<double>& p, size_t i) {
        // A missing coordinate becomes NaN, so a short vector gives a NaN angle instead of a read
        // past its end.
        return i < p.size() ? p[i] : std::numeric_limits<double>::quiet_NaN();
    };
    // Example: p1 [0, 0] and p2 [0, 1] give atan2(1, 0) = π/2.
    return std::atan2(at(p2, 1) - at(p1, 1), at(p2, 0) - at(p1, 0));
}

double Functions::checkDis(const rt::Point& p1, const rt::Point& p2) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    // Example: (0, 0) to (3, 4) gives sqrt(9 + 16) = 5.
    return std::sqrt(dx * dx + dy * dy);
}

double Functions::checkAllSpeed(double xS, double yS, double zS) { return std::sqrt(xS * xS + yS * yS + zS * zS); }

double Functions::getISCMValue(double value1, double value2, double value3) {
    // NaN fails both comparisons and so gives NaN too. Example: (3, 2, 10) gives 2 × 10 × 10 × 10
    // = 2000.
    if (!(value1 >= 1 && value1 <= 10) || value1 != std::floor(value1)) return std::numeric_limits<double>::quiet_NaN();
    double result = value2;
    for (int i = 0; i < static_cast<int>(value1); ++i) result *= value3;
    return result;
}

}  // namespace marbek

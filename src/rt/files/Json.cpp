/*
 * Converts between nlohmann ordered_json and runtime Values. In parse, the library builds a tree,
 * with its callback refusing depth past kMaxDepth, and toValue maps that tree recursively. In
 * stringify, a Builder turns a Value into a tree, tracking the objects on its current path to
 * catch cycles, and then dumps it.
 */
#include "rt/files/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "rt/core/Function.h"
#include "rt/files/AmfDate.h"

namespace rt::json {

namespace {

using ordered = nlohmann::ordered_json;
constexpr int kMaxDepth = 512;

Value toValue(const ordered& j) {
    switch (j.type()) {
    case ordered::value_t::null: return Value(nullptr);
    case ordered::value_t::boolean: return Value(j.get<bool>());
    case ordered::value_t::number_integer: {
        const int64_t v = j.get<int64_t>();
        // Integers in int32 range stay ints; wider ones become doubles, exact only up to 2^53 in
        // magnitude, so 3000000000 comes back as a double.
        if (v >= INT32_MIN && v <= INT32_MAX) return Value(static_cast<int32_t>(v));
        return Value(static_cast<double>(v));
    }
    case ordered::value_t::number_unsigned: {
        const uint64_t v = j.get<uint64_t>();
        if (v <= INT32_MAX) return Value(static_cast<int32_t>(v));
        return Value(static_cast<double>(v));
    }
    case ordered::value_t::number_float: return Value(j.get<double>());
    case ordered::value_t::string: return Value(j.get<std::string>());
    case ordered::value_t::array: {
        auto arr = Array::make();
        for (const auto& e : j) arr->push(toValue(e));
        return Value(arr);
    }
    case ordered::value_t::object: {
        auto obj = Object::make();
        for (auto it = j.begin(); it != j.end(); ++it) obj->set(it.key(), toValue(it.value()));
        return Value(obj);
    }
    default: return Value();
    }
}

class Builder {
public:
    ordered build(const Value& v, int depth) {
        switch (v.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null: return nullptr;
        case Value::Type::Boolean: return v.boolValue();
        case Value::Type::Int: return v.intValue();
        case Value::Type::Number: {
            const double d = v.doubleValue();
            if (!std::isfinite(d)) return nullptr;
            // Whole doubles below 2^53 in magnitude are emitted as int64, so 3.0 prints as 3;
            // negative zero stays a double so its sign survives.
            if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0 && !(d == 0 && std::signbit(d)))
                return static_cast<int64_t>(d);
            return d;
        }
        case Value::Type::String: return v.stringValue();
        case Value::Type::Object: break;
        }
        const ObjectPtr& o = v.object();
        // Depth is checked only when an object is entered, since scalars cannot nest.
        if (depth > kMaxDepth) throw RangeError("JSON: values nested more than " + std::to_string(kMaxDepth) + " deep");
        // active_ holds only the objects on the current path, each erased on return, so one object
        // reached twice side by side, as in [o, o], is fine, while one reached through itself
        // throws.
        if (!active_.insert(o.get()).second) throw TypeError("Error #1129: Cyclic structure cannot be converted to JSON string.", 1129);
        ordered out;
        double ms;
        if (amf3::dateToMs(*o, ms)) {
            out = o->toString();
        } else if (auto arr = std::dynamic_pointer_cast<Array>(o)) {
            out = ordered::array();
            for (size_t i = 0; i < arr->length(); ++i) {
                Value e = arr->getIndex(i);
                // Functions become null in arrays so the other elements keep their indices.
                out.push_back(e.isFunction() ? ordered(nullptr) : build(e, depth + 1));
            }
        } else {
            out = ordered::object();
            for (const std::string& k : o->keys()) {
                Value e = o->get(k);
                if (e.isUndefined() || e.isFunction()) continue;
                out[k] = build(e, depth + 1);
            }
        }
        active_.erase(o.get());
        return out;
    }

private:
    std::set<const ScriptObject*> active_;
};

}  // namespace

Value parse(std::string_view text) {
    ordered j;
    try {
        j = ordered::parse(text.begin(), text.end(),
                           [](int depth, ordered::parse_event_t, ordered&) {
                               // RangeError is not a parse_error, so it passes the catch below
                               // unchanged.
                               if (depth > kMaxDepth) throw RangeError("JSON: values nested more than 512 deep");
                               return true;
                           });
    } catch (const ordered::parse_error& e) {
        throw Error(std::string("SyntaxError: Error #1132: Invalid JSON parse input. ") + e.what(), 1132);
    }
    // Conversion runs only after the whole text parsed, so a syntax error never yields a partial
    // Value.
    return toValue(j);
}

std::string stringify(const Value& value, int indent) {
    // A bare undefined or function gives an empty string, not the text null.
    if (value.isUndefined() || value.isFunction()) return "";
    Builder b;
    ordered j = b.build(value, 0);
    // error_handler_t::replace makes dump substitute invalid UTF-8 instead of throwing;
    // ensure_ascii is off, so other characters are written as they are.
    return j.dump(indent < 0 ? -1 : indent, ' ', false, ordered::error_handler_t::replace);
}

}  // namespace rt::json

#pragma once
// The runtime's dynamic value: what untyped game data, option objects, save
// records and extension calls carry. Primitives are held by value; objects,
// arrays and functions by reference (shared_ptr), so two Values can name the
// same object just as two variables can.
//
// Every conversion rule of the runtime (to-Boolean, to-int32, to-Number,
// number-to-text, loose equality) lives in this file and Value.cpp.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Errors.h"

namespace rt {

class ScriptObject;
class Array;
class Function;
class Value;

using ObjectPtr = std::shared_ptr<ScriptObject>;
using Args = std::vector<Value>;

class Value {
public:
    enum class Type : uint8_t { Undefined, Null, Boolean, Int, Number, String, Object };

    Value() = default;  // undefined
    Value(std::nullptr_t) : v_(NullTag{}) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int32_t>(i)) {}
    Value(unsigned u);
    Value(long l);
    Value(long long l);
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<ScriptObject, T>>>
    Value(std::shared_ptr<T> o) {
        if (o) v_ = ObjectPtr(std::move(o));
        else v_ = NullTag{};
    }

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }

    Type type() const;
    bool isUndefined() const { return v_.index() == 0; }
    bool isNull() const { return v_.index() == 1; }
    bool isNullish() const { return v_.index() <= 1; }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int32_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInt() || isDouble(); }  // int or Number
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }
    bool isArray() const;
    bool isFunction() const;

    // Raw accessors: only valid for the matching type (checked; a TypeError otherwise).
    bool boolValue() const;
    int32_t intValue() const;
    double doubleValue() const;
    const std::string& stringValue() const;
    const ObjectPtr& object() const;  // null ObjectPtr when not an object

    template <class T>
    std::shared_ptr<T> as() const {
        if (auto p = std::get_if<ObjectPtr>(&v_)) return std::dynamic_pointer_cast<T>(*p);
        return nullptr;
    }
    std::shared_ptr<Array> asArray() const;
    std::shared_ptr<Function> asFunction() const;

    // The runtime's conversions.
    bool toBoolean() const;
    double toNumber() const;
    int32_t toInt32() const;
    uint32_t toUint32() const;
    std::string toString() const;
    // typeof: "undefined", "object" (null too), "boolean", "number", "string", "function", "xml"
    std::string typeOf() const;

    // Property access on objects. On primitives: get gives undefined (but
    // "length" of a string), set throws a TypeError on null/undefined.
    Value get(std::string_view name) const;
    Value operator[](std::string_view name) const { return get(name); }
    Value operator[](const char* name) const { return get(name); }
    Value at(size_t index) const;  // array element or undefined
    void set(std::string_view name, Value v) const;
    bool has(std::string_view name) const;

    // Calls a function value; a TypeError for a non-function.
    Value call(const Args& args = {}) const;

    bool strictEquals(const Value& o) const;
    bool looseEquals(const Value& o) const;
    // Same variant and, for objects, same reference (used for listener identity).
    bool operator==(const Value& o) const { return strictEquals(o); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    std::variant<std::monostate, NullTag, bool, int32_t, double, std::string, ObjectPtr> v_;
};

// Conversions of the runtime, usable on plain numbers and texts too.
int32_t toInt32(double d);
uint32_t toUint32(double d);
double stringToNumber(std::string_view s);
std::string numberToString(double d);
std::string numberToString(double d, int radix);
double parseFloat(std::string_view s);
double parseInt(std::string_view s, int radix = 0);
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
// Rounding as the game's arithmetic does it: int(v + 0.5) for v > 0, else int(v - 0.5).
int32_t roundHalfAway(double v);
bool isIndexName(std::string_view name, uint32_t* index = nullptr);
// Length of a UTF-8 text in 16-bit units (a character beyond U+FFFF counts two).
size_t utf16Length(std::string_view utf8);

// An insertion-ordered property table.
class PropertyMap {
public:
    Value* find(std::string_view name);
    const Value* find(std::string_view name) const;
    void set(std::string_view name, Value v);
    bool erase(std::string_view name);
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

// Base of every object the runtime hands around as a Value: plain objects,
// arrays, functions, dates, events, display objects, byte arrays... Built-in
// properties are answered by subclasses (getBuiltin/setBuiltin); every other
// name lives in a dynamic, insertion-ordered table when the class is dynamic.
class ScriptObject : public std::enable_shared_from_this<ScriptObject> {
public:
    ScriptObject() = default;
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;
    virtual ~ScriptObject();

    virtual std::string className() const { return "Object"; }
    // A sealed class refuses unknown property names (ReferenceError on set).
    virtual bool isDynamic() const { return true; }
    virtual std::string toString() const;

    Value get(std::string_view name) const;
    void set(std::string_view name, Value v);
    bool has(std::string_view name) const;
    bool deleteProperty(std::string_view name);
    // Enumerable keys (for-in order): dynamic properties in insertion order.
    virtual std::vector<std::string> keys() const;

    // The dynamic table (null when empty).
    const PropertyMap* dynamicProperties() const { return dyn_.get(); }

    // Cache of bound methods, so that binding the same method of the same
    // object twice gives one function with one identity (see Function.h).
    std::shared_ptr<Function> cachedMethod(const std::string& key) const;
    void cacheMethod(const std::string& key, std::shared_ptr<Function> fn) const;

protected:
    virtual bool getBuiltin(std::string_view name, Value& out) const;
    virtual bool setBuiltin(std::string_view name, const Value& v);
    virtual bool hasBuiltin(std::string_view name) const;
    virtual bool deleteBuiltin(std::string_view name);

private:
    std::unique_ptr<PropertyMap> dyn_;
    mutable std::unique_ptr<std::vector<std::pair<std::string, std::shared_ptr<Function>>>> methods_;
};

// A plain dynamic object ({} in game code).
class Object : public ScriptObject {
public:
    static std::shared_ptr<Object> make() { return std::make_shared<Object>(); }
    static std::shared_ptr<Object> make(std::initializer_list<std::pair<const char*, Value>> init);
};

// An array: a dense vector whose slots may be holes (never assigned or
// deleted, told apart from slots holding undefined), plus named properties.
class Array : public ScriptObject {
public:
    Array() = default;
    explicit Array(std::vector<Value> items);
    static std::shared_ptr<Array> make() { return std::make_shared<Array>(); }
    static std::shared_ptr<Array> make(std::initializer_list<Value> init);

    std::string className() const override { return "Array"; }
    std::string toString() const override { return join(","); }
    std::vector<std::string> keys() const override;

    size_t length() const { return items_.size(); }
    void setLength(size_t n);
    Value getIndex(size_t i) const;
    void setIndex(size_t i, Value v);
    bool isHole(size_t i) const;
    void deleteIndex(size_t i);

    void push(Value v);
    Value pop();
    Value shift();
    void unshift(Value v);
    std::shared_ptr<Array> slice(long begin = 0, long end = 0x7fffffff) const;
    std::shared_ptr<Array> concat(const Array& other) const;
    Value splice(long start, long deleteCount, const Args& insert = {});
    long indexOf(const Value& v, long from = 0) const;
    std::string join(std::string_view sep = ",") const;
    void reverse();
    // Copies of the slots, holes as undefined (for walks that must not see later changes).
    std::vector<Value> toVector() const;

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
    bool deleteBuiltin(std::string_view name) override;

private:
    struct Slot {
        Value value;
        bool hole = false;
    };
    std::vector<Slot> items_;
};

}  // namespace rt

#include <ostream>
namespace rt {
inline std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.toString(); }
}  // namespace rt

/*
 * Implements the runtime's dynamic values: number and text conversions that follow script rules,
 * the Value variant's typed accessors, coercions and equality, and the property model of objects
 * and arrays. Integer constructors keep values that fit in int32 as Int and store the rest as
 * Number. An object resolves a property by asking its class's builtin hooks first and then a
 * per-object PropertyMap, which is made on the first write. Arrays keep slots that may be holes
 * and expose them as index names and length through those same hooks. Bound-method Functions are
 * cached per object so that binding again returns the same one.
 */
#include "Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Function.h"

namespace rt {

// ---------------------------------------------------------------- conversions

int32_t toInt32(double d) {
    // Wraps modulo 2^32 the way script integer conversion does: NaN and infinities give 0,
    // fractions are cut toward zero, and the remainder is read as a signed 32-bit pattern. For
    // example, 4294967297 leaves 1. For -1, fmod gives -1, adding 2^32 makes 4294967295, and that
    // reads back as -1. 2147483648 becomes -2147483648.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    uint32_t u = static_cast<uint32_t>(m);
    return static_cast<int32_t>(u);
}

// Reads the same 32-bit pattern as toInt32, but unsigned, so -1 gives 4294967295.
uint32_t toUint32(double d) { return static_cast<uint32_t>(toInt32(d)); }

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3 and -2.4 gives -2. The result then wraps
// like toInt32.
int32_t roundHalfAway(double v) { return v > 0 ? toInt32(v + 0.5) : toInt32(v - 0.5); }

// Only these six ASCII whitespace characters are trimmed around numeric text; no other characters
// count.
static bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && isSpace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Letters count from 10 in either case, so 'z' is 35. Any other character gives 99, which is
// larger than every allowed radix, so the callers' d >= radix test stops on it.
static int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Length of the longest prefix of s that is a decimal literal
// (digits, optional fraction, optional exponent); 0 when there is none.
static size_t decimalPrefix(std::string_view s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // At least one digit is needed before or after the point: "+", "." and "e5" all give 0.
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        size_t ed = 0;
        while (j < n && s[j] >= '0' && s[j] <= '9') ++j, ++ed;
        // An exponent counts only when a digit follows it: for "1e" or "2e+x" the prefix stops
        // before the e, so "1e" gives 1.
        if (ed > 0) i = j;
    }
    return i;
}

static double strToDouble(std::string_view s) {
    // strtod needs a terminated string, and a view may point into a longer one, so the text is
    // copied first.
    std::string tmp(s);
    return std::strtod(tmp.c_str(), nullptr);
}

double stringToNumber(std::string_view text) {
    std::string_view s = trim(text);
    // Empty or all-space text converts to 0, not NaN.
    if (s.empty()) return 0;
    bool neg = false;
    std::string_view body = s;
    if (body[0] == '+' || body[0] == '-') {
        neg = body[0] == '-';
        body.remove_prefix(1);
    }
    // Only the exact word Infinity, optionally signed, is infinite here; "infinity" falls through
    // and fails the decimal check.
    if (body == "Infinity") return neg ? -INFINITY : INFINITY;
    // Hex needs at least one digit after the prefix: "0x1F" gives 31 and "-0x10" gives -16. "0x"
    // alone goes on to the decimal check and is NaN, and any non-hex digit makes the result NaN.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double v = 0;
        for (char c : body.substr(2)) {
            int d = digitValue(c);
            if (d >= 16) return NAN;
            v = v * 16 + d;
        }
        return neg ? -v : v;
    }
    // The check runs on the signed text s, so the whole trimmed text must be one literal: "12"
    // gives 12, while "12px" and "1e" give NaN.
    size_t n = decimalPrefix(s);
    if (n != s.size()) return NAN;
    return strToDouble(s);
}

double parseFloat(std::string_view text) {
    // Reads the longest literal prefix and ignores the rest: "3.5px" gives 3.5, " -2e3x" gives
    // -2000 and "abc" gives NaN. Text that starts with Infinity after its sign is infinite
    // whatever follows.
    std::string_view s = trim(text);
    size_t sign = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (s.substr(sign).starts_with("Infinity")) return (sign && s[0] == '-') ? -INFINITY : INFINITY;
    size_t n = decimalPrefix(s);
    if (n == 0) return NAN;
    return strToDouble(s.substr(0, n));
}

double parseInt(std::string_view text, int radix) {
    std::string_view s = trim(text);
    bool neg = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        neg = s[0] == '-';
        s.remove_prefix(1);
    }
    // With radix 0 (not given) or 16, a 0x prefix is dropped and the base becomes 16, so "0x1A"
    // gives 26. Any other radix keeps the prefix, and "0x1A" in base 10 stops at the x and gives
    // 0.
    if ((radix == 0 || radix == 16) && s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        radix = 16;
    }
    if (radix == 0) radix = 10;
    // Out-of-range radices, such as 1 or 37, give NaN.
    if (radix < 2 || radix > 36) return NAN;
    double v = 0;
    size_t used = 0;
    // Digits are taken until the first one that is not valid in the radix: "12px" gives 12 and
    // "777" in base 8 gives 511. Text with no valid digit gives NaN.
    for (char c : s) {
        int d = digitValue(c);
        if (d >= radix) break;
        v = v * radix + d;
        ++used;
    }
    if (used == 0) return NAN;
    // Summing digit by digit rounds at every step once the value passes 2^53;
    // decimal digits are read in one go instead, rounded once to the nearest.
    if (radix == 10 && v >= 9007199254740992.0) v = strToDouble(s.substr(0, used));
    return neg ? -v : v;
}

std::string numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    // Both 0 and -0 give "0", since d == 0 holds for each.
    if (d == 0) return "0";
    if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
    std::string sign = d < 0 ? "-" : "";
    double a = std::fabs(d);
    // Shortest round-trip digits, then laid out as the runtime does.
    char buf[64];
    // to_chars without a precision gives the shortest digits that read back to the same double,
    // such as "1.5e+06" for 1500000 or "1e-01" for 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    size_t epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    int exp10 = std::atoi(sci.c_str() + epos + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    int k = static_cast<int>(digits.size());
    // For 1500000 the digits are "15" and exp10 is 6, so n is 7 digits before the point.
    int n = exp10 + 1;  // position of the decimal point relative to the digits
    std::string out;
    // Whole numbers of up to 21 digits are padded with zeros: "15" with n 7 becomes "1500000".
    if (k <= n && n <= 21) {
        out = digits + std::string(n - k, '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, n) + "." + digits.substr(n);
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(-n, '0') + digits;
    } else {
        std::string e = (n - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(n - 1));
        out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + e;
    }
    return sign + out;
}

std::string numberToString(double d, int radix) {
    // Radix 10, invalid radices, NaN, infinities and fractions all use the decimal layout; only
    // whole numbers are written in another base.
    if (radix == 10 || radix < 2 || radix > 36 || !std::isfinite(d) || d != std::trunc(d))
        return numberToString(d);
    bool neg = d < 0;
    double a = std::fabs(d);
    std::string out;
    // Digits come out lowest first and are put in front, so 255 in base 16 yields f and then f
    // again, giving "ff". The do-while makes 0 give "0".
    do {
        int digit = static_cast<int>(std::fmod(a, radix));
        out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[digit]);
        a = std::floor(a / radix);
    } while (a > 0);
    return neg ? "-" + out : out;
}

// Only ASCII letters change case; all other bytes, including UTF-8 sequences, are kept as they
// are.
std::string asciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string asciiUpper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

size_t utf16Length(std::string_view utf8) {
    // Texts are kept as UTF-8; their length counts 16-bit units as the game's
    // texts do: one per character, two for a character beyond U+FFFF.
    size_t n = 0;
    // For example, "é" (two bytes) counts 1, and a four-byte emoji counts 2.
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead byte starts a character
        if (c >= 0xF0) ++n;          // four-byte characters take two units
    }
    return n;
}

bool isIndexName(std::string_view name, uint32_t* index) {
    // Accepts only canonical array indices: decimal digits with no sign, no leading zero except
    // "0" itself, and a value below 4294967295. So "01", "-1" and "4294967295" are ordinary names.
    // Names over 10 characters cannot fit and are refused before the loop, which also keeps v from
    // overflowing.
    if (name.empty() || name.size() > 10) return false;
    if (name.size() > 1 && name[0] == '0') return false;
    uint64_t v = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v >= 4294967295ull) return false;
    // index may be null when the caller only asks whether the name is an index.
    if (index) *index = static_cast<uint32_t>(v);
    return true;
}

// ---------------------------------------------------------------- Value

Value::Value(unsigned u) {
    // Integers that fit in int32 are kept as Int and larger ones as Number, so 3000000000u becomes
    // a Number.
    if (u <= 0x7fffffffu) v_ = static_cast<int32_t>(u);
    else v_ = static_cast<double>(u);
}
Value::Value(long l) {
    if (l >= INT32_MIN && l <= INT32_MAX) v_ = static_cast<int32_t>(l);
    else v_ = static_cast<double>(l);
}
Value::Value(long long l) {
    if (l >= INT32_MIN && l <= INT32_MAX) v_ = static_cast<int32_t>(l);
    else v_ = static_cast<double>(l);
}

// Casts the variant's alternative index, so Type must list its kinds in the same order as the
// variant's alternatives.
Value::Type Value::type() const { return static_cast<Type>(v_.index()); }

bool Value::isArray() const { return as<Array>() != nullptr; }
bool Value::isFunction() const { return as<Function>() != nullptr; }

bool Value::boolValue() const {
    // The typed accessors throw TypeError on any other kind rather than converting; only
    // doubleValue also accepts an Int.
    if (auto p = std::get_if<bool>(&v_)) return *p;
    throw TypeError("value is not a Boolean");
}
int32_t Value::intValue() const {
    if (auto p = std::get_if<int32_t>(&v_)) return *p;
    throw TypeError("value is not an int");
}
double Value::doubleValue() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<int32_t>(&v_)) return *p;
    throw TypeError("value is not a Number");
}
const std::string& Value::stringValue() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    throw TypeError("value is not a String");
}
const ObjectPtr& Value::object() const {
    // A shared empty pointer lets a non-object return a reference, which callers see as null.
    static const ObjectPtr none;
    if (auto p = std::get_if<ObjectPtr>(&v_)) return *p;
    return none;
}
std::shared_ptr<Array> Value::asArray() const { return as<Array>(); }
std::shared_ptr<Function> Value::asFunction() const { return as<Function>(); }

bool Value::toBoolean() const {
    // Follows script truthiness: undefined, null, false, 0, NaN and empty text are false, and
    // every object, even an empty array, is true.
    switch (type()) {
        case Type::Undefined:
        case Type::Null: return false;
        case Type::Boolean: return std::get<bool>(v_);
        case Type::Int: return std::get<int32_t>(v_) != 0;
        case Type::Number: {
            double d = std::get<double>(v_);
            return !(d == 0 || std::isnan(d));
        }
        case Type::String: return !std::get<std::string>(v_).empty();
        case Type::Object: return true;
    }
    return false;
}

double Value::toNumber() const {
    // Undefined becomes NaN but null becomes 0. Text goes through stringToNumber, so " 12 " is 12
    // and "" is 0, and an object is converted through its toString text.
    switch (type()) {
        case Type::Undefined: return NAN;
        case Type::Null: return 0;
        case Type::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return std::get<int32_t>(v_);
        case Type::Number: return std::get<double>(v_);
        case Type::String: return stringToNumber(std::get<std::string>(v_));
        case Type::Object: return stringToNumber(object()->toString());
    }
    return NAN;
}

int32_t Value::toInt32() const {
    // An Int is returned directly; other kinds convert to a number and wrap, so "4294967297" gives
    // 1.
    if (auto p = std::get_if<int32_t>(&v_)) return *p;
    return rt::toInt32(toNumber());
}

uint32_t Value::toUint32() const { return static_cast<uint32_t>(toInt32()); }

std::string Value::toString() const {
    switch (type()) {
        case Type::Undefined: return "undefined";
        case Type::Null: return "null";
        case Type::Boolean: return std::get<bool>(v_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int32_t>(v_));
        case Type::Number: return numberToString(std::get<double>(v_));
        case Type::String: return std::get<std::string>(v_);
        case Type::Object: return object()->toString();
    }
    return "";
}

std::string Value::typeOf() const {
    switch (type()) {
        case Type::Undefined: return "undefined";
        // null reports "object" and functions report "function", as script typeof does.
        case Type::Null: return "object";
        case Type::Boolean: return "boolean";
        case Type::Int:
        case Type::Number: return "number";
        case Type::String: return "string";
        case Type::Object: return isFunction() ? "function" : "object";
    }
    return "object";
}

Value Value::get(std::string_view name) const {
    // Objects answer through their own get. A string has only length, counted in UTF-16 units.
    // Numbers and Booleans have no properties and give undefined, while undefined and null throw
    // error 1009.
    if (auto p = std::get_if<ObjectPtr>(&v_)) return (*p)->get(name);
    if (auto s = std::get_if<std::string>(&v_)) {
        if (name == "length") return static_cast<int>(utf16Length(*s));
        return Value();
    }
    if (isNullish()) throw TypeError("Cannot access a property or method of a null object reference.", 1009);
    return Value();
}

Value Value::at(size_t index) const {
    // Arrays read the slot directly; other values look up the decimal name, so at(2) on an object
    // reads property "2".
    if (auto a = asArray()) return a->getIndex(index);
    return get(std::to_string(index));
}

void Value::set(std::string_view name, Value v) const {
    // Only objects take properties: a write to null or undefined throws 1009, and a write to any
    // other primitive throws 1056.
    if (auto p = std::get_if<ObjectPtr>(&v_)) return (*p)->set(name, std::move(v));
    if (isNullish()) throw TypeError("Cannot access a property or method of a null object reference.", 1009);
    throw ReferenceError("Cannot create property " + std::string(name) + " on a primitive value.", 1056);
}

bool Value::has(std::string_view name) const {
    if (auto p = std::get_if<ObjectPtr>(&v_)) return (*p)->has(name);
    return false;
}

Value Value::call(const Args& args) const {
    auto f = asFunction();
    // Any non-function, including null, throws TypeError 1006.
    if (!f) throw TypeError("value is not a function", 1006);
    return f->call(args);
}

bool Value::strictEquals(const Value& o) const {
    // Int and Number compare by value across the two kinds, so Int 1 equals Number 1.0, and NaN
    // never equals anything, itself included. Other kinds must match exactly: texts by content and
    // objects by the object they point to.
    if (isNumber() && o.isNumber()) return doubleValue() == o.doubleValue();
    if (v_.index() != o.v_.index()) return false;
    return v_ == o.v_;
}

bool Value::looseEquals(const Value& o) const {
    // null and undefined equal each other and nothing else, so null == 0 is false.
    if (isNullish() && o.isNullish()) return true;
    if (isNullish() || o.isNullish()) return false;
    if (type() == o.type() || (isNumber() && o.isNumber())) return strictEquals(o);
    if (isObject() && o.isObject()) return false;
    // Mixed primitive kinds (and objects against primitives) compare as numbers,
    // but two texts compare as texts and an object against a text by its text.
    if (isObject() && o.isString()) return toString() == o.stringValue();
    if (o.isObject() && isString()) return o.toString() == stringValue();
    // Remaining mixes compare as numbers: "1" == 1 and true == 1 are both true, while "abc" == 0
    // is false because NaN equals nothing.
    double a = toNumber(), b = o.toNumber();
    return a == b;
}

// ---------------------------------------------------------------- PropertyMap

Value* PropertyMap::find(std::string_view name) {
    // Entries live in a vector that is searched linearly, which keeps their insertion order for
    // keys().
    for (auto& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}
const Value* PropertyMap::find(std::string_view name) const {
    for (auto& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}
void PropertyMap::set(std::string_view name, Value v) {
    // Replacing an existing name keeps its position; a new name goes to the end.
    if (Value* p = find(name)) *p = std::move(v);
    else entries_.emplace_back(std::string(name), std::move(v));
}
bool PropertyMap::erase(std::string_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == name) {
            entries_.erase(it);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- ScriptObject

ScriptObject::~ScriptObject() = default;

std::string ScriptObject::toString() const { return "[object " + className() + "]"; }

bool ScriptObject::getBuiltin(std::string_view, Value&) const { return false; }
bool ScriptObject::setBuiltin(std::string_view, const Value&) { return false; }
bool ScriptObject::hasBuiltin(std::string_view) const { return false; }
bool ScriptObject::deleteBuiltin(std::string_view) { return false; }

Value ScriptObject::get(std::string_view name) const {
    Value out;
    // Class builtins win over dynamic properties of the same name, and a missing property gives
    // undefined rather than throwing.
    if (getBuiltin(name, out)) return out;
    if (dyn_)
        if (const Value* v = dyn_->find(name)) return *v;
    return Value();
}

void ScriptObject::set(std::string_view name, Value v) {
    // Builtins take the write first. A class that is not dynamic refuses new names with
    // ReferenceError 1056, and a dynamic one gets its PropertyMap only on its first write.
    if (setBuiltin(name, v)) return;
    if (!isDynamic())
        throw ReferenceError("Cannot create property " + std::string(name) + " on " + className() + ".", 1056);
    if (!dyn_) dyn_ = std::make_unique<PropertyMap>();
    dyn_->set(name, std::move(v));
}

bool ScriptObject::has(std::string_view name) const {
    if (hasBuiltin(name)) return true;
    return dyn_ && dyn_->find(name) != nullptr;
}

bool ScriptObject::deleteProperty(std::string_view name) {
    // Answers true when a builtin handled the name or a dynamic entry was erased.
    if (deleteBuiltin(name)) return true;
    return dyn_ && dyn_->erase(name);
}

std::vector<std::string> ScriptObject::keys() const {
    // Lists only dynamic names, in insertion order; Array puts its index names before these.
    std::vector<std::string> out;
    if (dyn_)
        for (auto& e : dyn_->entries()) out.push_back(e.first);
    return out;
}

std::shared_ptr<Function> ScriptObject::cachedMethod(const std::string& key) const {
    // rt::method looks this up with the method pointer's bytes as the key, so binding the same
    // method of the same object twice returns the same Function. The object holds the Function
    // strongly, while the Function holds the object only weakly, so the cache makes no cycle.
    if (!methods_) return nullptr;
    for (auto& m : *methods_)
        if (m.first == key) return m.second;
    return nullptr;
}

void ScriptObject::cacheMethod(const std::string& key, std::shared_ptr<Function> fn) const {
    if (!methods_) methods_ = std::make_unique<std::vector<std::pair<std::string, std::shared_ptr<Function>>>>();
    // Appends without checking for the key; rt::method calls it only after cachedMethod found
    // nothing.
    methods_->emplace_back(key, std::move(fn));
}

std::shared_ptr<Object> Object::make(std::initializer_list<std::pair<const char*, Value>> init) {
    auto o = std::make_shared<Object>();
    // Each pair goes through set, so builtin names are handled by the class, and a repeated name
    // keeps the last value.
    for (auto& [k, v] : init) o->set(k, v);
    return o;
}

// ---------------------------------------------------------------- Array

Array::Array(std::vector<Value> items) {
    // Every given item becomes a filled slot; holes come only from growing through length or
    // setIndex, or from deletes.
    items_.reserve(items.size());
    for (auto& v : items) items_.push_back({std::move(v), false});
}

std::shared_ptr<Array> Array::make(std::initializer_list<Value> init) {
    return std::make_shared<Array>(std::vector<Value>(init));
}

std::vector<std::string> Array::keys() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].hole) out.push_back(std::to_string(i));
    auto dyn = ScriptObject::keys();
    out.insert(out.end(), dyn.begin(), dyn.end());
    return out;
}

void Array::setLength(size_t n) {
    // Lengths above 2^31-1 throw RangeError 1005. Growing adds holes holding undefined, and
    // shrinking drops the tail slots.
    if (n > 0x7fffffff) throw RangeError("Array index is not a positive integer (" + std::to_string(n) + ").", 1005);
    items_.resize(n, Slot{Value(), true});
}

Value Array::getIndex(size_t i) const { return i < items_.size() ? items_[i].value : Value(); }

void Array::setIndex(size_t i, Value v) {
    // A write past the end grows the array first: with length 2, setIndex(5, v) makes slots 2 to 4
    // holes and the length 6.
    if (i >= items_.size()) setLength(i + 1);
    items_[i] = {std::move(v), false};
}

// Indices past the end count as holes, so has() is false for them.
bool Array::isHole(size_t i) const { return i >= items_.size() || items_[i].hole; }

void Array::deleteIndex(size_t i) {
    // Deleting leaves a hole but keeps the length; past the end it does nothing.
    if (i < items_.size()) items_[i] = {Value(), true};
}

void Array::push(Value v) { items_.push_back({std::move(v), false}); }

Value Array::pop() {
    // pop and shift on an empty array give undefined; shift also moves every later slot down one.
    if (items_.empty()) return Value();
    Value v = std::move(items_.back().value);
    items_.pop_back();
    return v;
}

Value Array::shift() {
    if (items_.empty()) return Value();
    Value v = std::move(items_.front().value);
    items_.erase(items_.begin());
    return v;
}

void Array::unshift(Value v) { items_.insert(items_.begin(), {std::move(v), false}); }

// Applies script-style bounds: a negative index counts from the end, and the result is clamped to
// 0..len. With len 5, -2 gives 3, -10 gives 0 and 10 gives 5.
static size_t clampIndex(long i, size_t len) {
    if (i < 0) i += static_cast<long>(len);
    if (i < 0) return 0;
    return std::min(static_cast<size_t>(i), len);
}

std::shared_ptr<Array> Array::slice(long begin, long end) const {
    auto out = std::make_shared<Array>();
    size_t b = clampIndex(begin, items_.size()), e = clampIndex(end, items_.size());
    // Slots are copied whole, so holes stay holes in the slice; concat keeps holes the same way.
    for (size_t i = b; i < e; ++i) out->items_.push_back(items_[i]);
    return out;
}

std::shared_ptr<Array> Array::concat(const Array& other) const {
    auto out = std::make_shared<Array>();
    out->items_ = items_;
    out->items_.insert(out->items_.end(), other.items_.begin(), other.items_.end());
    return out;
}

Value Array::splice(long start, long deleteCount, const Args& insert) {
    size_t s = clampIndex(start, items_.size());
    // The delete count is clamped to what remains after start, and a negative count deletes
    // nothing. For [a,b,c,d], splice(1, 2, {x}) removes b and c, returns them as a new array and
    // leaves [a,x,d].
    size_t d = deleteCount < 0 ? 0 : std::min(static_cast<size_t>(deleteCount), items_.size() - s);
    auto removed = std::make_shared<Array>();
    removed->items_.assign(items_.begin() + s, items_.begin() + s + d);
    items_.erase(items_.begin() + s, items_.begin() + s + d);
    std::vector<Slot> ins;
    for (auto& v : insert) ins.push_back({v, false});
    items_.insert(items_.begin() + s, ins.begin(), ins.end());
    return removed;
}

long Array::indexOf(const Value& v, long from) const {
    for (size_t i = clampIndex(from, items_.size()); i < items_.size(); ++i)
        if (!items_[i].hole && items_[i].value.strictEquals(v)) return static_cast<long>(i);
    return -1;
}

std::string Array::join(std::string_view sep) const {
    // An array that contains itself (directly or deeper) joins as empty text
    // at the inner occurrence, instead of recursing without end.
    thread_local std::vector<const Array*> joining;
    if (std::find(joining.begin(), joining.end(), this) != joining.end()) return "";
    joining.push_back(this);
    struct Pop {
        // Pop removes this array from the guard on every exit, including when an element's
        // toString throws.
        ~Pop() { joining.pop_back(); }
    } pop;
    std::string out;
    // Holes, undefined and null elements add nothing between separators, so [1,null,2] joined by
    // "," gives "1,,2".
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += sep;
        const Value& v = items_[i].value;
        if (!v.isNullish()) out += v.toString();
    }
    return out;
}

void Array::reverse() { std::reverse(items_.begin(), items_.end()); }

std::vector<Value> Array::toVector() const {
    std::vector<Value> out;
    out.reserve(items_.size());
    for (auto& s : items_) out.push_back(s.value);
    return out;
}

bool Array::getBuiltin(std::string_view name, Value& out) const {
    uint32_t i;
    if (isIndexName(name, &i)) {
        out = getIndex(i);
        return true;
    }
    if (name == "length") {
        // length is an Int when it fits in int32 and a Number otherwise.
        out = Value(static_cast<double>(items_.size()));
        if (items_.size() <= 0x7fffffff) out = Value(static_cast<int>(items_.size()));
        return true;
    }
    return false;
}

bool Array::setBuiltin(std::string_view name, const Value& v) {
    uint32_t i;
    if (isIndexName(name, &i)) {
        setIndex(i, v);
        return true;
    }
    if (name == "length") {
        double d = v.toNumber();
        // A negative or fractional length throws RangeError 1005, and so does NaN, since NaN !=
        // trunc(NaN).
        if (d < 0 || d != std::trunc(d)) throw RangeError("Array index is not a positive integer.", 1005);
        setLength(static_cast<size_t>(d));
        return true;
    }
    return false;
}

bool Array::hasBuiltin(std::string_view name) const {
    uint32_t i;
    // An index name is present only when its slot is not a hole; length is always present.
    if (isIndexName(name, &i)) return !isHole(i);
    return name == "length";
}

bool Array::deleteBuiltin(std::string_view name) {
    uint32_t i;
    // Any index name reports deleted, even one past the end.
    if (isIndexName(name, &i)) {
        deleteIndex(i);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- Function

bool Function::getBuiltin(std::string_view name, Value& out) const {
    // length is the declared parameter count, which is 0 for callables that take the whole Args
    // list.
    if (name == "length") {
        out = length_;
        return true;
    }
    return false;
}

Value applyParams(const Value& func, const Value& params) {
    Args args;
    // Anything but an array, null and undefined included, is called with no arguments; holes are
    // passed as undefined.
    if (auto a = params.asArray()) args = a->toVector();
    return func.call(args);
}

}  // namespace rt

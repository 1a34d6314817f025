#include "rt/files/Amf3.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "rt/core/Function.h"
#include "rt/core/GraphRelease.h"
#include "rt/files/AmfDate.h"
#include "rt/files/ByteArray.h"

namespace rt::amf3 {

namespace {

constexpr int32_t kIntMin = -(1 << 28);
constexpr int32_t kIntMax = (1 << 28) - 1;
constexpr uint32_t kU29Max = (1u << 29) - 1;

// ------------------------------------------------------------------ writer

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void value(const Value& v) {
        switch (v.type()) {
        case Value::Type::Undefined: return byte(Undefined);
        case Value::Type::Null: return byte(Null);
        case Value::Type::Boolean: return byte(v.boolValue() ? True : False);
        case Value::Type::Int: return number(v.intValue());
        case Value::Type::Number: return number(v.doubleValue());
        case Value::Type::String:
            byte(String);
            return string(v.stringValue());
        case Value::Type::Object: return object(v.object());
        }
    }

private:
    void byte(uint8_t b) { out_.push_back(b); }

    void u29(uint32_t v) {
        if (v > kU29Max) throw RangeError("AMF 3: a length or count of " + std::to_string(v) + " is too large to write");
        if (v < 0x80) {
            byte(static_cast<uint8_t>(v));
        } else if (v < 0x4000) {
            byte(static_cast<uint8_t>((v >> 7) | 0x80));
            byte(static_cast<uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            byte(static_cast<uint8_t>((v >> 14) | 0x80));
            byte(static_cast<uint8_t>(((v >> 7) & 0x7F) | 0x80));
            byte(static_cast<uint8_t>(v & 0x7F));
        } else {
            byte(static_cast<uint8_t>((v >> 22) | 0x80));
            byte(static_cast<uint8_t>(((v >> 15) & 0x7F) | 0x80));
            byte(static_cast<uint8_t>(((v >> 8) & 0x7F) | 0x80));
            byte(static_cast<uint8_t>(v & 0xFF));
        }
    }

    void doubleBits(double d) {
        uint64_t bits = std::bit_cast<uint64_t>(d);
        for (int i = 7; i >= 0; --i) byte(static_cast<uint8_t>(bits >> (i * 8)));
    }

    void number(int32_t i) {
        if (i < kIntMin || i > kIntMax) return number(double(i));
        byte(Integer);
        u29(static_cast<uint32_t>(i) & kU29Max);
    }

    void number(double d) {
        // A whole Number that fits is stored as an int, as the runtime keeps
        // whole numbers; -0 stays a double so that its sign survives.
        if (d >= kIntMin && d <= kIntMax && d == std::trunc(d) && !(d == 0 && std::signbit(d)))
            return number(static_cast<int32_t>(d));
        byte(Double);
        doubleBits(d);
    }

    // An inline run of bytes after its length (strings, ByteArrays).
    void counted(const void* data, size_t n) {
        u29(static_cast<uint32_t>(n << 1) | 1);
        const auto* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }

    // A string without its marker (values, names, class names).
    void string(const std::string& s) {
        if (s.empty()) return byte(0x01);
        auto it = strings_.find(s);
        if (it != strings_.end()) return u29(it->second << 1);
        if (s.size() > (kU29Max >> 1)) throw RangeError("AMF 3: a string of " + std::to_string(s.size()) + " bytes is too long");
        strings_.emplace(s, static_cast<uint32_t>(strings_.size()));
        counted(s.data(), s.size());
    }

    // Writes the marker, then either a reference to the object written
    // before (false) or nothing yet: true, the caller writes it inline.
    bool opensInline(Marker marker, const ScriptObject* o) {
        byte(marker);
        auto it = objects_.find(o);
        if (it != objects_.end()) {
            u29(it->second << 1);
            return false;
        }
        objects_.emplace(o, static_cast<uint32_t>(objects_.size()));
        return true;
    }

    void object(const ObjectPtr& o) {
        if (dynamic_cast<const Function*>(o.get())) return byte(Undefined);
        if (++depth_ > kMaxDepth) throw RangeError("AMF 3: objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        double ms;
        if (auto bytes = dynamic_cast<const rt::ByteArray*>(o.get())) {
            if (opensInline(ByteArrayMarker, o.get())) counted(bytes->bytes().data(), bytes->length());
        } else if (dateToMs(*o, ms)) {
            if (opensInline(Date, o.get())) {
                byte(0x01);
                doubleBits(ms);
            }
        } else if (auto arr = dynamic_cast<const rt::Array*>(o.get())) {
            if (opensInline(ArrayMarker, o.get())) array(*arr);
        } else if (opensInline(ObjectMarker, o.get())) {
            anonymous(*o);
        }
        --depth_;
    }

    void array(const rt::Array& arr) {
        size_t dense = 0;
        while (dense < arr.length() && !arr.isHole(dense)) ++dense;
        u29(static_cast<uint32_t>(dense << 1) | 1);
        // Elements after the first hole go by index name, so the holes stay holes.
        for (size_t i = dense; i < arr.length(); ++i) {
            if (arr.isHole(i)) continue;
            string(std::to_string(i));
            value(arr.getIndex(i));
        }
        dynamicMembers(arr);
        byte(0x01);
        for (size_t i = 0; i < dense; ++i) value(arr.getIndex(i));
    }

    void anonymous(const ScriptObject& o) {
        // Every anonymous object shares one traits entry: dynamic, no sealed members.
        if (anonTraits_ < 0) {
            anonTraits_ = traitsCount_++;
            byte(0x0B);
            byte(0x01);
        } else {
            u29((static_cast<uint32_t>(anonTraits_) << 2) | 0x01);
        }
        if (typeid(o) == typeid(rt::Object)) {
            // A plain object's properties are exactly its dynamic table.
            dynamicMembers(o);
        } else {
            for (const std::string& name : o.keys()) member(name, o.get(name));
        }
        byte(0x01);
    }

    void dynamicMembers(const ScriptObject& o) {
        if (auto dyn = o.dynamicProperties())
            for (auto& [name, v] : dyn->entries()) member(name, v);
    }

    void member(const std::string& name, const Value& v) {
        if (name.empty() || v.isFunction()) return;  // an empty name would end the list
        string(name);
        value(v);
    }

    std::vector<uint8_t>& out_;
    std::unordered_map<std::string, uint32_t> strings_;
    std::unordered_map<const ScriptObject*, uint32_t> objects_;
    int anonTraits_ = -1;
    int traitsCount_ = 0;
    int depth_ = 0;
};

// ------------------------------------------------------------------ reader

class Reader {
public:
    Reader(const uint8_t* d, size_t n, size_t& pos)
        : d_(d), n_(n), p_(pos), slotBudget_((size_t{1} << 20) + 2 * n) {}

    Value value() {
        const uint8_t m = byte();
        switch (m) {
        case Undefined: return Value();
        case Null: return Value(nullptr);
        case False: return Value(false);
        case True: return Value(true);
        case Integer: {
            uint32_t v = u29();
            return Value(static_cast<int32_t>((v & 0x10000000u) ? v - 0x20000000u : v));
        }
        case Double: return Value(doubleBits());
        case String: return Value(string());
        case XmlDoc:
        case Xml: return xml();
        case Date: return date();
        case ArrayMarker: return nested([&] { return array(); });
        case ObjectMarker: return nested([&] { return object(); });
        case ByteArrayMarker: return byteArray();
        case VectorInt:
        case VectorUint:
        case VectorDouble: return vector(m);
        case VectorObject: return nested([&] { return vector(m); });
        case Dictionary: return nested([&] { return dictionary(); });
        default: fail("unknown type marker " + std::to_string(m), p_ - 1);
        }
    }

private:
    [[noreturn]] void fail(const std::string& what, size_t at) const {
        throw Error("Damaged AMF 3 data at byte " + std::to_string(at) + ": " + what, 2173);
    }
    [[noreturn]] void eof() const {
        throw EOFError("Error #2030: End of file was encountered (AMF 3 data cut short after byte " + std::to_string(p_) + ").",
                       2030);
    }

    size_t left() const { return n_ - p_; }
    void need(size_t k) const {
        if (left() < k) eof();
    }
    uint8_t byte() {
        need(1);
        return d_[p_++];
    }

    uint32_t u29() {
        uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            uint8_t b = byte();
            if (!(b & 0x80)) return (v << 7) | b;
            v = (v << 7) | (b & 0x7F);
        }
        return (v << 8) | byte();
    }

    // The next n bytes, passed over.
    const char* take(size_t n) {
        need(n);
        const char* at = reinterpret_cast<const char*>(d_ + p_);
        p_ += n;
        return at;
    }

    // A count of items of at least `width` bytes each: more than the bytes
    // left can hold is damage, caught before anything is allocated for it.
    // The message reads "<what> of <n> <items> in <left> bytes" ("what" may be empty).
    uint32_t count(uint32_t n, size_t width, const std::string& what, const char* items, size_t at) {
        if (n > left() / width)
            fail((what.empty() ? "" : what + " of ") + std::to_string(n) + " " + items + " in " +
                     std::to_string(left()) + " bytes",
                 at);
        return n;
    }

    // Reads member names up to the empty one that ends the list, calling
    // f(name, where the name began) for each.
    template <class F>
    void dynamicMembers(F f) {
        while (true) {
            const size_t at = p_;
            std::string name = string();
            if (name.empty()) return;
            f(name, at);
        }
    }

    // A new object takes the next reference index before its members are
    // read, so that they may refer to it.
    template <class T>
    T kept(T v) {
        objects_.push_back(Value(v));
        return v;
    }

    double doubleBits() {
        need(8);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | d_[p_++];
        return std::bit_cast<double>(bits);
    }

    template <class F>
    Value nested(F f) {
        if (++depth_ > kMaxDepth) fail("objects nested more than " + std::to_string(kMaxDepth) + " deep", p_ - 1);
        Value v = f();
        --depth_;
        return v;
    }

    std::string string() {
        const size_t at = p_;
        uint32_t h = u29();
        if (!(h & 1)) {
            uint32_t i = h >> 1;
            if (i >= strings_.size())
                fail("string reference " + std::to_string(i) + " (only " + std::to_string(strings_.size()) + " known)", at);
            return strings_[i];
        }
        const uint32_t len = h >> 1;
        std::string s(take(len), len);
        if (len) strings_.push_back(s);
        return s;
    }

    // Reads a reference-or-inline header. True with `out` set for a reference.
    bool objectRef(uint32_t& header, Value& out) {
        const size_t at = p_;
        header = u29();
        if (header & 1) return false;
        uint32_t i = header >> 1;
        if (i >= objects_.size())
            fail("object reference " + std::to_string(i) + " (only " + std::to_string(objects_.size()) + " known)", at);
        out = objects_[i];
        return true;
    }

    Value xml() {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        const uint32_t len = h >> 1;
        return kept(Value(std::string(take(len), len)));
    }

    Value date() {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        const size_t at = p_;
        double ms = doubleBits();
        Value v = dateFromMs(ms);
        if (v.isUndefined()) fail("a Date cannot be made here", at);
        return kept(v);
    }

    Value byteArray() {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        const uint32_t len = h >> 1;
        const auto* bytes = reinterpret_cast<const uint8_t*>(take(len));
        return kept(Value(rt::ByteArray::make(std::span<const uint8_t>(bytes, len))));
    }

    void spendSlots(size_t k, size_t at) {
        if (k > slotBudget_) fail("sparse array index needs more slots than the data can justify", at);
        slotBudget_ -= k;
    }

    void setIndexChecked(rt::Array& arr, uint32_t index, Value v, size_t at) {
        if (index >= arr.length()) spendSlots(index + 1 - arr.length(), at);
        arr.setIndex(index, std::move(v));
    }

    Value array() {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        const uint32_t dense = count(h >> 1, 1, "array", "elements", p_);
        auto arr = kept(rt::Array::make());
        dynamicMembers([&](const std::string& name, size_t at) {
            Value v = value();
            uint32_t index;
            if (isIndexName(name, &index) && index >= dense) setIndexChecked(*arr, index, std::move(v), at);
            else if (name == "length") fail("an array member named \"length\"", at);  // not a property an array can carry
            else arr->set(name, std::move(v));
        });
        if (arr->length() < dense) spendSlots(dense - arr->length(), p_);
        for (uint32_t i = 0; i < dense; ++i) arr->setIndex(i, value());
        return Value(arr);
    }

    struct Traits {
        bool dynamic = false;
        std::vector<std::string> sealed;
    };

    Value object() {
        uint32_t h;
        Value ref;
        const size_t at = p_;
        if (objectRef(h, ref)) return ref;
        const Traits* traits;
        if ((h & 0x03) == 0x01) {
            uint32_t i = h >> 2;
            if (i >= traits_.size())
                fail("traits reference " + std::to_string(i) + " (only " + std::to_string(traits_.size()) + " known)", at);
            traits = &traits_[i];
        } else {
            if (h & 0x04) {
                std::string cls = string();
                fail("externalizable class \"" + cls + "\" cannot be read", at);
            }
            Traits t;
            t.dynamic = (h & 0x08) != 0;
            const uint32_t members = count(h >> 4, 1, "", "sealed members", at);
            string();  // the class name: every object is read as a plain object
            t.sealed.reserve(members);
            for (uint32_t i = 0; i < members; ++i) t.sealed.push_back(string());
            traits_.push_back(std::move(t));
            traits = &traits_.back();
        }
        // The traits table may grow while members are read: copy what we need.
        const bool dynamic = traits->dynamic;
        const std::vector<std::string> sealed = traits->sealed;
        auto obj = kept(rt::Object::make());
        for (const std::string& name : sealed) obj->set(name, value());
        if (dynamic) dynamicMembers([&](const std::string& name, size_t) { obj->set(name, value()); });
        return Value(obj);
    }

    // Vectors of ints, uints, doubles or any values, all read as Arrays.
    Value vector(uint8_t marker) {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        byte();  // fixed-length flag
        if (marker == VectorObject) string();  // element type name
        const size_t width = marker == VectorDouble ? 8 : marker == VectorObject ? 1 : 4;
        const uint32_t items = count(h >> 1, width, "vector", "items", p_);
        auto arr = kept(rt::Array::make());
        for (uint32_t i = 0; i < items; ++i) arr->push(vectorItem(marker));
        return Value(arr);
    }

    Value vectorItem(uint8_t marker) {
        if (marker == VectorObject) return value();
        if (marker == VectorDouble) return Value(doubleBits());
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u = (u << 8) | d_[p_++];
        return marker == VectorInt ? Value(static_cast<int32_t>(u)) : Value(u);
    }

    Value dictionary() {
        uint32_t h;
        Value ref;
        if (objectRef(h, ref)) return ref;
        byte();  // weak-keys flag
        const uint32_t pairs = count(h >> 1, 2, "dictionary", "pairs", p_);
        auto obj = kept(rt::Object::make());
        for (uint32_t i = 0; i < pairs; ++i) {
            Value key = value();
            // An object key is named by its class only: its text could be
            // endless (a cyclic array) and means nothing as a name anyway.
            std::string name = key.isObject() ? "[object " + key.object()->className() + "]" : key.toString();
            obj->set(name, value());
        }
        return Value(obj);
    }

    const uint8_t* d_;
    size_t n_;
    size_t& p_;
    std::vector<std::string> strings_;
public:
    // Lets go of the objects built, as one graph: those that nothing outside
    // holds any more are freed even where they hold each other (an object
    // that holds itself, say, cut short before its end by a failed read).
    void releaseBuilt() {
        auto built = Array::make();
        for (auto& v : objects_) built->push(std::move(v));
        objects_.clear();
        releaseGraph(Value(std::move(built)));
    }

private:
    std::vector<Value> objects_;
    std::vector<Traits> traits_;
    int depth_ = 0;
    size_t slotBudget_;
};

}  // namespace

void write(const Value& value, std::vector<uint8_t>& out) {
    Writer w(out);
    w.value(value);
}

Value read(const uint8_t* data, size_t size, size_t& pos) {
    if (pos > size) throw EOFError("Error #2030: End of file was encountered.", 2030);
    Reader r(data, size, pos);
    Value result;
    try {
        result = r.value();
    } catch (...) {
        r.releaseBuilt();
        throw;
    }
    // The data may have dropped objects on the way (a dictionary keeps only
    // its key's name, a member named twice its second value); one that holds
    // itself would never be freed. Everything the result reaches is held by
    // it and stays as it is.
    r.releaseBuilt();
    return result;
}

}  // namespace rt::amf3

#pragma once
// Structural comparison of runtime values for round-trip tests: same types,
// same primitives (NaN equals NaN), same keys in the same order, same holes,
// and the same sharing (two slots that named one object on one side name one
// object on the other).
#include <cmath>
#include <map>
#include <string>

#include "rt/core/Value.h"
#include "rt/files/ByteArray.h"

namespace marbek::testing {

class ValueCompare {
public:
    // Empty when equal, else where they differ.
    std::string diff(const rt::Value& a, const rt::Value& b, const std::string& path = "$") {
        // Numbers compare by value: an int past 29 bits travels as a Number.
        if (a.isNumber() && b.isNumber()) {
            double x = a.toNumber(), y = b.toNumber();
            if (std::isnan(x) && std::isnan(y)) return "";
            if (x != y || std::signbit(x) != std::signbit(y)) return path + ": " + a.toString() + " vs " + b.toString();
            return "";
        }
        if (a.type() != b.type()) return path + ": type " + a.typeOf() + " vs " + b.typeOf();
        switch (a.type()) {
        case rt::Value::Type::Object: return objects(a.object(), b.object(), path);
        default: return a.strictEquals(b) ? "" : path + ": " + a.toString() + " vs " + b.toString();
        }
    }

private:
    std::string objects(const rt::ObjectPtr& a, const rt::ObjectPtr& b, const std::string& path) {
        auto seen = map_.find(a.get());
        if (seen != map_.end()) return seen->second == b.get() ? "" : path + ": sharing differs";
        map_[a.get()] = b.get();
        if (a->className() != b->className()) return path + ": class " + a->className() + " vs " + b->className();
        if (auto ba = std::dynamic_pointer_cast<rt::ByteArray>(a)) {
            auto bb = std::dynamic_pointer_cast<rt::ByteArray>(b);
            return ba->bytes() == bb->bytes() ? "" : path + ": bytes differ";
        }
        if (auto aa = std::dynamic_pointer_cast<rt::Array>(a)) {
            auto ab = std::dynamic_pointer_cast<rt::Array>(b);
            if (aa->length() != ab->length()) return path + ": length " + std::to_string(aa->length()) + " vs " + std::to_string(ab->length());
            for (size_t i = 0; i < aa->length(); ++i) {
                if (aa->isHole(i) != ab->isHole(i)) return path + "[" + std::to_string(i) + "]: hole differs";
                if (auto d = diff(aa->getIndex(i), ab->getIndex(i), path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
            }
        }
        auto named = [](const rt::ObjectPtr& o) {
            std::vector<std::string> out;
            for (auto& k : o->keys()) if (!rt::isIndexName(k) || !std::dynamic_pointer_cast<rt::Array>(o)) out.push_back(k);
            return out;
        };
        auto ka = named(a), kb = named(b);
        if (ka != kb) return path + ": keys differ";
        if (!std::dynamic_pointer_cast<rt::Array>(a) && a->toString() != b->toString()) return path + ": text differs";
        for (auto& k : ka)
            if (auto d = diff(a->get(k), b->get(k), path + "." + k); !d.empty()) return d;
        return "";
    }
    std::map<const rt::ScriptObject*, const rt::ScriptObject*> map_;
};

inline std::string valueDiff(const rt::Value& a, const rt::Value& b) { return ValueCompare().diff(a, b); }

}  // namespace marbek::testing

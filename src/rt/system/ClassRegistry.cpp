/*
 * Keeps classes in a process-wide registry keyed by normalized name, with "::" turned into ".", so
 * both spellings of a name reach the same entry. find() checks the map first and then asks the
 * resolvers in order of addition; the first non-null answer is returned but not stored.
 * getQualifiedClassName turns a Class's name back into the "package::Name" form and names
 * primitives by their value type.
 */
#include "ClassRegistry.h"

#include <cmath>
#include <map>
#include <vector>

namespace rt {

namespace {

// "a.b::C" and "a.b.C" name the same class.
std::string normalize(const std::string& name) {
    std::string out = name;
    // Replaces every "::" from the left; "a::b::C" becomes "a.b.C".
    for (size_t p; (p = out.find("::")) != std::string::npos;) out.replace(p, 2, ".");
    return out;
}

struct Registry {
    std::map<std::string, ClassPtr> classes;
    std::vector<std::pair<uint64_t, ClassResolver>> resolvers;
    uint64_t nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Class::Class(std::string qualifiedName, Factory factory) : name_(std::move(qualifiedName)), factory_(std::move(factory)) {}

std::string Class::shortName() const {
    const std::string n = normalize(name_);
    const size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

std::string Class::toString() const { return "[class " + shortName() + "]"; }

Value Class::construct(const Args& args) const {
    if (!factory_) throw TypeError("Error #1007: Instantiation attempted on a non-constructor: " + name_ + ".", 1007);
    return factory_(args);
}

ClassPtr ClassRegistry::add(ClassPtr cls) {
    if (!cls) return nullptr;
    // emplace leaves a taken key untouched, so it->second is the class stored first under that
    // name.
    auto [it, inserted] = registry().classes.emplace(normalize(cls->qualifiedName()), cls);
    return it->second;
}

bool ClassRegistry::remove(const std::string& qualifiedName) {
    return registry().classes.erase(normalize(qualifiedName)) > 0;
}

ClassPtr ClassRegistry::find(const std::string& qualifiedName) {
    const std::string key = normalize(qualifiedName);
    auto& r = registry();
    if (auto it = r.classes.find(key); it != r.classes.end()) return it->second;
    auto resolvers = r.resolvers;  // a resolver may add or remove resolvers
    for (auto& [id, resolve] : resolvers)
        if (auto c = resolve(key)) return c;
    return nullptr;
}

uint64_t ClassRegistry::addResolver(ClassResolver resolver) {
    auto& r = registry();
    // An id is consumed even for an empty resolver, which is not stored; removing that id later
    // erases nothing.
    const uint64_t id = r.nextId++;
    if (resolver) r.resolvers.emplace_back(id, std::move(resolver));
    return id;
}

void ClassRegistry::removeResolver(uint64_t id) {
    std::erase_if(registry().resolvers, [id](auto& p) { return p.first == id; });
}

ClassPtr getDefinitionByName(const std::string& qualifiedName) {
    if (auto c = ClassRegistry::find(qualifiedName)) return c;
    throw ReferenceError("Error #1065: Variable " + qualifiedName + " is not defined.", 1065);
}

std::string getQualifiedClassName(const Value& v) {
    switch (v.type()) {
        case Value::Type::Undefined: return "void";
        case Value::Type::Null: return "null";
        case Value::Type::Boolean: return "Boolean";
        case Value::Type::Int: return "int";
        case Value::Type::Number: {
            const double d = v.doubleValue();
            // A Number holding a whole value that round-trips through int32 reports "int", and -0
            // is excluded so it reads "Number". Example: 3.0 gives "int", 3.5 and NaN give
            // "Number".
            return d == static_cast<double>(static_cast<int32_t>(d)) && !(d == 0 && std::signbit(d)) ? "int" : "Number";
        }
        case Value::Type::String: return "String";
        case Value::Type::Object: break;
    }
    if (auto c = v.as<Class>()) {
        const std::string n = normalize(c->qualifiedName());
        const size_t dot = n.rfind('.');
        // Example: "a.b.C" and "a.b::C" both give "a.b::C"; a name without a dot is returned as it
        // is.
        return dot == std::string::npos ? n : n.substr(0, dot) + "::" + n.substr(dot + 1);
    }
    return v.object()->className();
}

}  // namespace rt

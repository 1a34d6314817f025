#pragma once
// Classes by name: getDefinitionByName over a registry.
//
// A Class is a runtime object naming a class by its qualified name
// ("com.example.Thing"; "com.example::Thing" is read the same) and, when it
// can be instantiated, a factory. Static members the game reaches through
// the class object are kept as its (dynamic) properties.
//
// Lookup order: the registered classes (first registration of a name wins),
// then the resolvers in order of addition (the library loader adds one that
// finds symbols of loaded art libraries).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "rt/core/Value.h"

namespace rt {

class Class : public ScriptObject {
public:
    using Factory = std::function<Value(const Args&)>;
    explicit Class(std::string qualifiedName, Factory factory = {});

    std::string className() const override { return "Class"; }
    // "[class Thing]"
    std::string toString() const override;

    const std::string& qualifiedName() const { return name_; }
    // The name after the last '.' or "::".
    std::string shortName() const;
    bool canConstruct() const { return static_cast<bool>(factory_); }
    // A new instance; TypeError when the class has no factory.
    Value construct(const Args& args = {}) const;

private:
    std::string name_;
    Factory factory_;
};

using ClassPtr = std::shared_ptr<Class>;
using ClassResolver = std::function<ClassPtr(const std::string& qualifiedName)>;

class ClassRegistry {
public:
    // Registers a class; answers the class kept under its name (the earlier one
    // when the name was taken).
    static ClassPtr add(ClassPtr cls);
    // Registers a default-constructible runtime class under a name.
    template <class T>
    static ClassPtr add(const std::string& qualifiedName) {
        static_assert(std::is_base_of_v<ScriptObject, T>, "classes make runtime objects");
        return add(std::make_shared<Class>(qualifiedName, [](const Args&) { return Value(std::make_shared<T>()); }));
    }
    static bool remove(const std::string& qualifiedName);
    // The class of the name, or null.
    static ClassPtr find(const std::string& qualifiedName);

    static uint64_t addResolver(ClassResolver resolver);
    static void removeResolver(uint64_t id);
};

// The class of the name; ReferenceError (#1065) when there is none.
ClassPtr getDefinitionByName(const std::string& qualifiedName);
// "com.example::Thing" for a Class; the object's class name otherwise
// ("int", "Number", "String", "Boolean", "null", "void" for primitives).
std::string getQualifiedClassName(const Value& v);

}  // namespace rt

#pragma once
// Root of the game's managers and controllers: the event-bus helpers, the
// class-name helpers and the trace hook.
//
// Every class below it declares its name and package with MARBEK_CLASS, which
// gives getClassName() ("package::Name"), the runtime's className() and the
// class's text form "[class Name]" that the managers' registry uses as its key.
#include <string>

#include "rt/core/Function.h"
#include "rt/core/Value.h"

#define MARBEK_CLASS(Package, Name)                                                            \
public:                                                                                        \
    static constexpr const char* kClassName = #Name;                                          \
    static constexpr const char* kPackage = Package;                                          \
    std::string getClassName() const override { return ::marbek::qualifiedName(kPackage, kClassName); } \
    std::string className() const override { return kClassName; }                             \
                                                                                               \
private:

namespace marbek {

// "package::Name", or the bare name for a class outside any package.
std::string qualifiedName(const char* package, const char* name);

// The text form of a class, "[class Name]": the registry key of Name.
template <class T>
std::string classText() {
    return std::string("[class ") + T::kClassName + "]";
}

class JAbstractClass : public rt::ScriptObject {
public:
    static constexpr const char* kClassName = "JAbstractClass";
    static constexpr const char* kPackage = "com.vornis.marbek";

    JAbstractClass();
    ~JAbstractClass() override;

    std::string className() const override { return kClassName; }
    // The class's fully qualified name, package and class joined by "::".
    virtual std::string getClassName() const;
    // The class name without its package; a name without a package is returned whole.
    std::string getClassNameNoPackage() const;

    // The trace hook every class passes its diagnostics to. It is silent on
    // purpose: the game's traces are developer chatter, not player-visible
    // and not errors (real failures go to standard error where they happen).
    template <class... A>
    void myTrace(const A&...) const {}

protected:
    // The game's event bus (JDispatcher), reached through these three only.
    void addJEventListener(const std::string& type, const rt::FunctionPtr& comple);
    void removeJEventListener(const std::string& type, const rt::FunctionPtr& comple);
    void dispatcherJEvent(const std::string& type, const rt::Value& obj = rt::Value::null());
};

}  // namespace marbek

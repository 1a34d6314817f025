#pragma once
// The class domain that loaded libraries define their symbols in. Every
// library loads into currentDomain() unless its LoaderContext names another
// domain, so a symbol is found by name whichever library brought it; the
// first definition of a name wins (a later one is logged and ignored). The
// current domain also answers getDefinitionByName.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rt/system/ClassRegistry.h"

namespace rt {

class ApplicationDomain : public ScriptObject {
public:
    ApplicationDomain() = default;
    static std::shared_ptr<ApplicationDomain> currentDomain();

    std::string className() const override { return "ApplicationDomain"; }
    bool isDynamic() const override { return false; }

    // The class of the name; ReferenceError naming it when there is none.
    ClassPtr getDefinition(const std::string& name) const;
    bool hasDefinition(const std::string& name) const;
    std::vector<std::string> definitionNames() const;
    // Defines a class under its name unless the name is taken; true when defined.
    bool define(const ClassPtr& cls);
    // Forgets every definition (tests).
    void clear();

private:
    mutable std::mutex mutex_;
    std::map<std::string, ClassPtr> classes_;
};

using ApplicationDomainPtr = std::shared_ptr<ApplicationDomain>;

}  // namespace rt

#include "rt/library/ApplicationDomain.h"

#include "rt/core/Trace.h"
#include "rt/system/ResetStatic.h"

namespace rt {

namespace {
// A fresh start has loaded no library yet. The loop's reset runs this after the
// workers stopped and the queued tasks were dropped, so no load still under
// way defines its symbols into the emptied domain afterwards.
const ResetStatic resetsDomain{[] { ApplicationDomain::currentDomain()->clear(); }};
}  // namespace

std::shared_ptr<ApplicationDomain> ApplicationDomain::currentDomain() {
    static std::shared_ptr<ApplicationDomain> domain = [] {
        auto d = std::make_shared<ApplicationDomain>();
        std::weak_ptr<ApplicationDomain> weak = d;
        ClassRegistry::addResolver([weak](const std::string& name) -> ClassPtr {
            auto dom = weak.lock();
            if (!dom || !dom->hasDefinition(name)) return nullptr;
            return dom->getDefinition(name);
        });
        return d;
    }();
    return domain;
}

ClassPtr ApplicationDomain::getDefinition(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(name);
    if (it == classes_.end()) throw ReferenceError("Error #1065: Variable " + name + " is not defined.", 1065);
    return it->second;
}

bool ApplicationDomain::hasDefinition(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return classes_.count(name) > 0;
}

std::vector<std::string> ApplicationDomain::definitionNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (auto& [name, cls] : classes_) out.push_back(name);
    return out;
}

bool ApplicationDomain::define(const ClassPtr& cls) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!classes_.emplace(cls->qualifiedName(), cls).second) {
        logError("Symbol \"" + cls->qualifiedName() + "\" is defined already; the first definition stays");
        return false;
    }
    return true;
}

void ApplicationDomain::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    classes_.clear();
}

}  // namespace rt

#include "framework/system/JAbstractClass.h"

#include "framework/system/JDispatcher.h"

namespace marbek {

std::string qualifiedName(const char* package, const char* name) {
    if (!package || !*package) return name;
    return std::string(package) + "::" + name;
}

JAbstractClass::JAbstractClass() = default;

JAbstractClass::~JAbstractClass() = default;

std::string JAbstractClass::getClassName() const { return qualifiedName(kPackage, kClassName); }

std::string JAbstractClass::getClassNameNoPackage() const {
    const std::string full = getClassName();
    const auto sep = full.find("::");
    // Without a package the name is already the short one; cutting its first
    // character (as a blind "skip the separator" would) mangles it.
    if (sep == std::string::npos) return full;
    return full.substr(sep + 2);
}

void JAbstractClass::addJEventListener(const std::string& type, const rt::FunctionPtr& comple) {
    JDispatcher::getInstance()->addEvent(type, comple);
}

void JAbstractClass::removeJEventListener(const std::string& type, const rt::FunctionPtr& comple) {
    JDispatcher::getInstance()->removeEvent(type, comple);
}

void JAbstractClass::dispatcherJEvent(const std::string& type, const rt::Value& obj) {
    JDispatcher::getInstance()->dispatcherEvent(type, obj);
}

}  // namespace marbek

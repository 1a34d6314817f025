#pragma once
// Options of a Loader load: the class domain that receives a library's
// symbols (null: the current domain). The other fields are kept for the
// callers that set them; loading does not depend on them.
#include <memory>

#include "rt/library/ApplicationDomain.h"

namespace rt {

class LoaderContext : public ScriptObject {
public:
    explicit LoaderContext(bool checkPolicyFile = false, ApplicationDomainPtr applicationDomain = nullptr)
        : checkPolicyFile(checkPolicyFile), applicationDomain(std::move(applicationDomain)) {}
    static std::shared_ptr<LoaderContext> make(bool checkPolicyFile = false, ApplicationDomainPtr domain = nullptr) {
        return std::make_shared<LoaderContext>(checkPolicyFile, std::move(domain));
    }
    std::string className() const override { return "LoaderContext"; }

    bool checkPolicyFile;
    ApplicationDomainPtr applicationDomain;
    Value securityDomain;
    bool allowCodeImport = true;
};

using LoaderContextPtr = std::shared_ptr<LoaderContext>;

}  // namespace rt

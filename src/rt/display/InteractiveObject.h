#pragma once
// A display object that can be the target of pointer input.
#include "DisplayObject.h"

namespace rt {

class InteractiveObject : public DisplayObject {
public:
    InteractiveObject() = default;

    std::string className() const override { return "InteractiveObject"; }
    bool isInteractive() const override { return true; }

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v) { tabIndex_ = v; }

protected:
    explicit InteractiveObject(NoAutoName tag) : DisplayObject(tag) {}
    // A leaf takes the input itself when enabled, else lets it pass.
    Pick pickLocal(const PointData& local, const PointData& global) override;
    // The answer for a hit on this object: Hit when it takes input, Pass otherwise.
    Pick selfHit() { return mouseEnabled_ ? Pick{PickKind::Hit, this} : Pick{PickKind::Pass, nullptr}; }

    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
    int tabIndex_ = -1;
};

using InteractiveObjectPtr = std::shared_ptr<InteractiveObject>;

}  // namespace rt

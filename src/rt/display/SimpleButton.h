#pragma once
// A button of four state objects: up, over and down are shown as the pointer
// moves and presses, the hit-test state decides where the button takes
// input. The button itself is the target of input, never its states.
#include "InteractiveObject.h"

namespace rt {

class SimpleButton : public InteractiveObject {
public:
    enum class State { Up, Over, Down };

    SimpleButton(DisplayObjectPtr upState = nullptr, DisplayObjectPtr overState = nullptr,
                 DisplayObjectPtr downState = nullptr, DisplayObjectPtr hitTestState = nullptr);
    static std::shared_ptr<SimpleButton> make(DisplayObjectPtr up = nullptr, DisplayObjectPtr over = nullptr,
                                              DisplayObjectPtr down = nullptr, DisplayObjectPtr hit = nullptr) {
        return std::make_shared<SimpleButton>(std::move(up), std::move(over), std::move(down), std::move(hit));
    }

    std::string className() const override { return "SimpleButton"; }

    const DisplayObjectPtr& upState() const { return up_; }
    const DisplayObjectPtr& overState() const { return over_; }
    const DisplayObjectPtr& downState() const { return down_; }
    const DisplayObjectPtr& hitTestState() const { return hit_; }
    void setUpState(DisplayObjectPtr d) { up_ = std::move(d); }
    void setOverState(DisplayObjectPtr d) { over_ = std::move(d); }
    void setDownState(DisplayObjectPtr d) { down_ = std::move(d); }
    void setHitTestState(DisplayObjectPtr d) { hit_ = std::move(d); }

    // A disabled button stays in its up state.
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    bool trackAsMenu() const { return trackAsMenu_; }
    void setTrackAsMenu(bool v) { trackAsMenu_ = v; }

    State state() const { return state_; }
    // Moved by the stage as the pointer comes, presses and goes.
    void setState(State s);
    // The state object shown now (what the renderer draws), possibly null.
    const DisplayObjectPtr& currentState() const;

    void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override;
    bool hitContent(const PointData& local, const PointData& global, bool shapeFlag) const override;
    void forEachInSubtree(const std::function<void(DisplayObject&)>& f) override;

protected:
    // A disabled button lets input pass like an object that takes none.
    Pick pickLocal(const PointData& local, const PointData& global) override;
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    DisplayObjectPtr up_, over_, down_, hit_;
    bool enabled_ = true;
    bool useHandCursor_ = true;
    bool trackAsMenu_ = false;
    State state_ = State::Up;
};

using SimpleButtonPtr = std::shared_ptr<SimpleButton>;

}  // namespace rt

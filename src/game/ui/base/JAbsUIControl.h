#pragma once
// Base of every screen and dialog: builds the screen's clip from a symbol of
// "1_UI.swf" on top of the UI layer, joins the controller manager's update
// list, and routes a release over a named child N to the screen's handler
// "event_" + N, after the button sound "S_Btn_Down". A child without a
// handler is ignored: no sound, no call.
//
// A screen lists its handlers once, in its class body; the table is built on
// first use and shared by every instance of the class. Handlers are public,
// take no arguments and return nothing; a subclass table falls back to the
// base class's (name the base as the second argument):
//
//   class JUI_Yes : public JAbsUIControl {
//       MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_Yes)
//   public:
//       void event_btn_yes();          // a release over "btn_yes"
//       void event_btn_no();
//       MARBEK_UI_HANDLERS(JUI_Yes, JAbsUIControl, MARBEK_HANDLER(event_btn_yes), MARBEK_HANDLER(event_btn_no))
//   };
//
// Opening a screen: openScreen<JUI_Yes>(_data, _view, _crtl, "YesView").
// While it is open the update list holds it; deleteMe() closes it (a second
// call does nothing). Overrides of initUI call the base first, overrides of
// deleteMe call the base last.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/system/IUpdateFrame.h"
#include "framework/system/JAbsControl.h"
#include "rt/core/Event.h"
#include "rt/display/MovieClip.h"

namespace marbek {

// One class's handlers by name ("event_btn_yes" -> &C::event_btn_yes).
template <class C>
class UIHandlerTable {
public:
    using Method = void (C::*)();
    UIHandlerTable(std::initializer_list<std::pair<std::string_view, Method>> entries) : entries_(entries) {}
    Method find(std::string_view name) const {
        for (const auto& [n, m] : entries_)
            if (n == name) return m;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string_view, Method>> entries_;
};

// An entry of MARBEK_UI_HANDLERS: the handler's name is its own spelling.
#define MARBEK_HANDLER(name) {std::string_view(#name), &Self::name}

// Declares the class's handler table (see the example at the top).
#define MARBEK_UI_HANDLERS(Cls, Base, ...)                                               \
protected:                                                                               \
    std::function<void()> findHandler(std::string_view t_name) override {                \
        using Self = Cls;                                                                \
        static const ::marbek::UIHandlerTable<Self> table{__VA_ARGS__};                  \
        if (auto m = table.find(t_name)) return [this, m] { (this->*m)(); };             \
        return Base::findHandler(t_name);                                                \
    }                                                                                    \
                                                                                         \
public:

class JDataManager;
class JViewManager;
class JControlManager;

// Makes a screen of class Screen (its constructor given `args`), hands it
// the managers and builds its clip from `symbol`; answers it for what the
// opener still tells it (a dialog its item, for one).
template <class Screen, class... Args>
std::shared_ptr<Screen> openScreen(const std::shared_ptr<JDataManager>& t_data,
                                   const std::shared_ptr<JViewManager>& t_view,
                                   const std::shared_ptr<JControlManager>& t_ctrl, const std::string& symbol,
                                   Args&&... args) {
    auto screen = std::make_shared<Screen>(std::forward<Args>(args)...);
    screen->init(t_data, t_view, t_ctrl);
    screen->initUI(symbol);
    return screen;
}

class JAbsUIControl : public JAbsControl, public IUpdateFrame {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JAbsUIControl)

public:
    static constexpr const char* BUTTON_SOUND = "S_Btn_Down";
    static constexpr const char* HANDLER_PREFIX = "event_";

    void deleteMe() override;
    // Builds the clip of symbol t_name of "1_UI.swf", stopped on its first
    // frame, on top of the UI layer, and joins the update list. A symbol the
    // library lacks throws the loader's error and builds nothing.
    virtual void initUI(const std::string& t_name);
    void updateFrame() override {}

    const std::string& name() const { return _name; }
    // The screen's clip (null before initUI and after deleteMe).
    const std::shared_ptr<rt::MovieClip>& model() const { return _model; }
    // Whether the screen reacts to a release over a child of that name.
    bool handlesChild(const std::string& t_childName) { return static_cast<bool>(findHandler(HANDLER_PREFIX + t_childName)); }

protected:
    // The release handler on the clip: the target's name picks the handler.
    virtual void touchEventUp(rt::Event& evt);
    // The handler of that name, or an empty function when the class has none.
    virtual std::function<void()> findHandler(std::string_view t_name) { return {}; }
    // True once deleteMe has run: a subclass's own deleteMe may check it
    // before undoing its additions a second time.
    bool isDeleted() const { return _deleted; }

    std::shared_ptr<rt::MovieClip> _model;

private:
    // The release event this screen listens for: touch on the mobile
    // platforms, the mouse on the desktop.
    std::string releaseEvent() const;

    std::string _name;
    bool _deleted = false;
};

}  // namespace marbek

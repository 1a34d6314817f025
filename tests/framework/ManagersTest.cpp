// The three managers: the registry of controller singletons and the per-frame
// update list.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JViewManager.h"
#include "support/Managers.h"

using namespace marbek;

namespace {

// A listed object that logs its name and may act on the list when called.
struct Member : IUpdateFrame {
    // Appended to *log on each call, so a pass reads as the joined names in call order.
    std::string name;
    // All members of one case point at the same string.
    std::string* log;
    std::function<void()> action;
    void updateFrame() override {
        *log += name;
        if (action) {
            // The action is copied before it is cleared. Clearing first would destroy the lambda
            // while it runs, and clearing at all keeps it from running on the next pass.
            auto a = action;
            action = nullptr;  // act once
            a();
        }
    }
};

// setup runs after all members have joined and before the two passes. firstPass and secondPass are
// the expected logs.
struct UpdateCase {
    const char* what;
    int members;  // A, B, C, ... joined in this order
    // (list, members by name) -> installs actions
    std::function<void(JSuperMVCManager&, std::map<std::string, std::shared_ptr<Member>>&)> setup;
    const char* firstPass;
    const char* secondPass;
};

// The pass runs from the last index down. In the lower-index case, C at index 2 removes A, so B
// and C remain and index 1 is C again: "CCB". When C removes both A and B, index 1 is past the
// one-member end and is clamped to 0: "CC".
TEST(UpdateList, PassRechecksItsIndexWhileMembersComeAndGo) {
    const std::vector<UpdateCase> cases = {
        {"plain pass, last joined first", 3, [](auto&, auto&) {}, "CBA", "CBA"},
        {"self-removal", 3,
         [](JSuperMVCManager& l, auto& m) { m["B"]->action = [&l, b = m["B"].get()] { l.removeframeUpdateList(b); }; },
         "CBA", "CA"},
        {"removal of a lower index calls the current one again", 3,
         [](JSuperMVCManager& l, auto& m) { m["C"]->action = [&l, a = m["A"]] { l.removeframeUpdateList(a); }; },
         "CCB", "CB"},
        {"index beyond the end is clamped", 3,
         [](JSuperMVCManager& l, auto& m) {
             m["C"]->action = [&l, a = m["A"], b = m["B"]] {
                 l.removeframeUpdateList(a);
                 l.removeframeUpdateList(b);
             };
         },
         "CC", "C"},
        {"emptied list ends the pass", 3,
         [](JSuperMVCManager& l, auto& m) {
             m["C"]->action = [&l, a = m["A"], b = m["B"], c = m["C"].get()] {
                 l.removeframeUpdateList(a);
                 l.removeframeUpdateList(b);
                 l.removeframeUpdateList(c);
             };
         },
         "C", ""},
        {"added during a pass is called next frame", 2,
         [](JSuperMVCManager& l, auto& m) {
             // D logs into the same string, so its name shows up in the second pass.
             auto d = std::make_shared<Member>();
             d->name = "D";
             d->log = m["A"]->log;
             m["B"]->action = [&l, d] { l.addframeUpdateList(d); };
         },
         "BA", "DBA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JSuperMVCManager list;
        std::string log;
        std::map<std::string, std::shared_ptr<Member>> members;
        for (int i = 0; i < c.members; ++i) {
            auto m = std::make_shared<Member>();
            m->name = std::string(1, static_cast<char>('A' + i));
            m->log = &log;
            members[m->name] = m;
            list.addframeUpdateList(m);
        }
        c.setup(list, members);
        list.frameUpdate();
        EXPECT_EQ(log, c.firstPass);
        log.clear();
        list.frameUpdate();
        EXPECT_EQ(log, c.secondPass);
    }
}

// A second add of the same member and the removal of a member that never joined both leave the
// length at 1. A is therefore called once per pass.
TEST(UpdateList, JoiningTwiceOrLeavingUnlistedChangesNothing) {
    JSuperMVCManager list;
    std::string log;
    auto a = std::make_shared<Member>();
    a->name = "A";
    a->log = &log;
    auto stranger = std::make_shared<Member>();
    list.addframeUpdateList(a);
    list.addframeUpdateList(a);
    list.removeframeUpdateList(stranger);
    EXPECT_EQ(list.frameUpdateListLength(), 1u);
    list.frameUpdate();
    EXPECT_EQ(log, "A");
}

// A controller that records how it was initialised; its init may ask the
// registry for itself.
class ProbeControl : public JAbsControl {
    // A package is given here, unlike Colors further down, so the probe has a qualified class
    // name.
    MARBEK_CLASS("com.vornis.marbek.ctrl", ProbeControl)

public:
    // What init was given and saw, held weakly as the registry's own
    // controllers hold their managers: the registry holds this probe, so a
    // strong hold back would keep both alive after the test.
    static inline int inits = 0;
    // Static, so init can report what it saw without the test holding the probe.
    static inline std::weak_ptr<ProbeControl> seenFromInit;
    std::weak_ptr<JDataManager> data;
    std::weak_ptr<JViewManager> view;
    std::weak_ptr<JControlManager> ctrl;
    std::function<std::shared_ptr<ProbeControl>(JControlManager&)> lookupFromInit;

    void init(const std::shared_ptr<JDataManager>& d, const std::shared_ptr<JViewManager>& v,
              const std::shared_ptr<JControlManager>& c) override;
    // _crtl is the manager pointer kept by the base class. This reports whether deleteMe has
    // dropped it yet.
    bool canReachManager() { return static_cast<bool>(_crtl); }
    // This dereferences _crtl. After deleteMe the test expects rt::TypeError.
    void useManager() { _crtl->frameUpdate(); }
};

// This makes the registry's protected helpers reachable from the tests.
class TestControlManager : public JControlManager {
public:
    // getObject creates, registers and initialises the probe on the first call, and returns the
    // same instance after that.
    std::shared_ptr<ProbeControl> Probe() { return getObject<ProbeControl>(); }
    template <class T>
    std::shared_ptr<T> createAgain() { return createObjectNyClass<T>(); }
    // The registry is keyed by class text such as "[class ProbeControl]".
    bool registered(const std::string& key) const { return checkClassToList(key); }
};

void ProbeControl::init(const std::shared_ptr<JDataManager>& d, const std::shared_ptr<JViewManager>& v,
                        const std::shared_ptr<JControlManager>& c) {
    // The base init runs first, so _crtl and the other base references are set before the probe
    // records anything.
    JAbsControl::init(d, v, c);
    ++inits;
    data = d;
    view = v;
    ctrl = c;
    // Registered before init runs: asking for ourselves gives ourselves.
    seenFromInit = std::static_pointer_cast<TestControlManager>(c)->Probe();
}

struct Managers {
    std::shared_ptr<JDataManager> data;
    std::shared_ptr<TestControlManager> ctrl;
    std::shared_ptr<JViewManager> view;
    // wireManagers fills all three shared pointers and links them to each other.
    Managers() { marbek::testing::wireManagers(data, ctrl, view); }
};

TEST(Registry, GetterCreatesOnceAndInitialisesWithTheThreeManagers) {
    ProbeControl::inits = 0;
    Managers m;
    auto first = m.ctrl->Probe();
    auto second = m.ctrl->Probe();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ProbeControl::inits, 1);
    EXPECT_EQ(first->data.lock(), m.data);
    EXPECT_EQ(first->view.lock(), m.view);
    EXPECT_EQ(first->ctrl.lock(), m.ctrl);
    // init asked the registry for the probe and got the instance that was being initialised, so no
    // second one was made.
    EXPECT_EQ(ProbeControl::seenFromInit.lock(), first);
    EXPECT_TRUE(m.ctrl->registered("[class ProbeControl]"));
}

// Making a second instance of a registered class must throw, and the message must carry the class
// text.
TEST(Registry, SecondInstanceIsRefusedWithItsClassText) {
    Managers m;
    m.ctrl->Probe();
    try {
        m.ctrl->createAgain<ProbeControl>();
        FAIL() << "a second instance was made";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "已存在该实例:[class ProbeControl]不能再次被实例化");
    }
}

TEST(Registry, DeleteMeDropsTheManagerReferences) {
    Managers m;
    auto p = m.ctrl->Probe();
    ASSERT_TRUE(p->canReachManager());
    // deleteMe clears the base's manager references, so the probe can no longer reach the manager.
    p->deleteMe();
    EXPECT_FALSE(p->canReachManager());
    EXPECT_THROW(p->useManager(), rt::TypeError);
}

// All four are watched only through weak_ptr, so the test itself keeps nothing alive.
TEST(Registry, ManagersAndTheirControllersAreFreedTogether) {
    // The registry holds its controllers and the controllers reach back to
    // the managers: the way back must not keep anything alive.
    std::weak_ptr<JDataManager> data;
    std::weak_ptr<TestControlManager> ctrl;
    std::weak_ptr<JViewManager> view;
    std::weak_ptr<ProbeControl> probe;
    {
        Managers m;
        probe = m.ctrl->Probe();
        data = m.data;
        ctrl = m.ctrl;
        view = m.view;
    }
    // Once Managers goes out of scope, every object must be gone, including the controller the
    // registry created.
    EXPECT_TRUE(probe.expired()) << "the controller outlived its registry";
    EXPECT_TRUE(ctrl.expired()) << "the controller manager outlived the start-up's hold";
    EXPECT_TRUE(data.expired());
    EXPECT_TRUE(view.expired());
}

// An empty package string: the class name is the bare name alone.
class Colors : public JAbstractClass {
    MARBEK_CLASS("", Colors)
};

TEST(ClassNames, QualifiedAndShortNames) {
    const JDispatcher& bus = *JDispatcher::getInstance();
    // With a package, the qualified form is package::Name, and the short form drops everything up
    // to and including "::".
    EXPECT_EQ(bus.getClassName(), "com.vornis.marbek.event::JDispatcher");
    EXPECT_EQ(bus.getClassNameNoPackage(), "JDispatcher");
    Colors noPackage;
    EXPECT_EQ(noPackage.getClassName(), "Colors");
    EXPECT_EQ(noPackage.getClassNameNoPackage(), "Colors");  // the whole name, not "olors"
}

}  // namespace

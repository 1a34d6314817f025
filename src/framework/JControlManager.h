#pragma once
// The controller manager: one getter per controller. A getter creates its
// controller on first use, registers it, and only then calls its
// init(data manager, view manager, this); every later use returns the same
// object. Because the object is registered before its init runs, a controller
// whose init asks for itself gets itself back, and one that asks for another
// controller creates that one first.
//
// Each issue that builds a controller adds its getter here.
#include <memory>

#include "framework/JSuperMVCManager.h"
#include "framework/ManagerRef.h"

namespace marbek {

class JCtnControl;
class JDataManager;
class JLoadControl;
class JLocalControl;
class JSystemContorl;
class JViewManager;

class JControlManager : public JSuperMVCManager {
    MARBEK_CLASS("com.vornis.marbek.system", JControlManager)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view);

    std::shared_ptr<JSystemContorl> SystemContorl();
    std::shared_ptr<JCtnControl> CtnControl();
    std::shared_ptr<JLoadControl> LoadControl();
    std::shared_ptr<JLocalControl> LocalControl();

protected:
    template <class T>
    std::shared_ptr<T> getObject() {
        if (auto obj = getObjectByClass<T>()) return obj;
        auto obj = createObjectNyClass<T>();
        obj->init(_data.get(), _view.get(), std::static_pointer_cast<JControlManager>(shared_from_this()));
        return obj;
    }

private:
    ManagerRef<JDataManager> _data;
    ManagerRef<JViewManager> _view;
};

}  // namespace marbek

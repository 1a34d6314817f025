#pragma once
// Base of every controller, screen, panel, task and achievement: the three
// manager references and the init / deleteMe contract.
//
// An override of init() calls the base first; an override of deleteMe() does
// what still needs a manager (leaving the update list, taking its view off the
// stage) and calls the base last. The base leaves the bus (every listener
// bound to this object goes, whatever its type) and drops the three
// references. deleteMe() is where a controller, screen or panel ends its
// working life; the object itself goes when its last holder lets it go.
#include <memory>

#include "framework/system/JAbstractClass.h"
#include "framework/system/ManagerRef.h"

namespace marbek {

class JDataManager;
class JViewManager;
class JControlManager;

class JAbsControl : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JAbsControl)

public:
    virtual void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                      const std::shared_ptr<JControlManager>& t_ctrl);
    virtual void deleteMe();

protected:
    ManagerRef<JDataManager> _data;
    ManagerRef<JViewManager> _view;
    ManagerRef<JControlManager> _crtl;
};

}  // namespace marbek

#pragma once
// Base of every controller, screen, panel, task and achievement: the three
// manager references and the init / deleteMe contract.
//
// An override of init() calls the base first; an override of deleteMe() does
// what still needs a manager (leaving the update list, for example) and calls
// the base last, after which the references are gone.
#include <memory>

#include "framework/JAbstractClass.h"
#include "framework/ManagerRef.h"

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

#pragma once
// The data manager: a registry and update list of its own, which this game
// leaves empty; it knows the other two managers.
#include <memory>

#include "framework/system/JSuperMVCManager.h"
#include "framework/system/ManagerRef.h"

namespace marbek {

class JControlManager;
class JViewManager;

class JDataManager : public JSuperMVCManager {
    MARBEK_CLASS("com.vornis.marbek.system", JDataManager)

public:
    void init(const std::shared_ptr<JViewManager>& t_view, const std::shared_ptr<JControlManager>& t_ctrl);

private:
    ManagerRef<JControlManager> _ctrl;
    ManagerRef<JViewManager> _view;
};

}  // namespace marbek

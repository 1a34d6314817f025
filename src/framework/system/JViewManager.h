#pragma once
// The view manager: a registry and update list of its own, which this game
// leaves empty; it knows the other two managers and listens for "ROOT_CREATED".
#include <memory>

#include "framework/system/JSuperMVCManager.h"
#include "framework/system/ManagerRef.h"

namespace marbek {

class JControlManager;
class JDataManager;
class JEvent;

class JViewManager : public JSuperMVCManager {
    MARBEK_CLASS("com.vornis.marbek.system", JViewManager)

public:
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JControlManager>& t_ctrl);

private:
    void root_created(JEvent& t_evt);

    ManagerRef<JDataManager> _data;
    ManagerRef<JControlManager> _ctrl;
};

}  // namespace marbek

/*
 * Keeps weak references to the data and control managers and answers the ROOT_CREATED event with a
 * single trace line.
 */
#include "framework/system/JViewManager.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JEvent.h"

namespace marbek {

void JViewManager::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JControlManager>& t_ctrl) {
    // ManagerRef holds both weakly, so reading them after a manager is gone throws a TypeError.
    _data = t_data;
    _ctrl = t_ctrl;
    addJEventListener(JEvent::ROOT_CREATED, RT_METHOD(JViewManager, root_created));
}

void JViewManager::root_created(JEvent&) { myTrace("舞台已创建"); }

}  // namespace marbek

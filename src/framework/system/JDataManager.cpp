/*
 * Keeps the view and control managers that init receives, so this manager can reach both.
 */
#include "framework/system/JDataManager.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JViewManager.h"

namespace marbek {

void JDataManager::init(const std::shared_ptr<JViewManager>& t_view, const std::shared_ptr<JControlManager>& t_ctrl) {
    _view = t_view;
    _ctrl = t_ctrl;
}

}  // namespace marbek

/*
 * Holds the data and view managers that every controller getter passes on, and defines the
 * framework's own getters.
 */
#include "framework/system/JControlManager.h"

#include "framework/system/JCtnControl.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/system/JLocalControl.h"
#include "framework/system/JSystemContorl.h"
#include "framework/system/JViewManager.h"

namespace marbek {

// This must run before any getter, because getObject() hands these two references to each new
// controller's init.
void JControlManager::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view) {
    _data = t_data;
    _view = t_view;
}

std::shared_ptr<JSystemContorl> JControlManager::SystemContorl() { return getObject<JSystemContorl>(); }

std::shared_ptr<JCtnControl> JControlManager::CtnControl() { return getObject<JCtnControl>(); }

std::shared_ptr<JLoadControl> JControlManager::LoadControl() { return getObject<JLoadControl>(); }

std::shared_ptr<JLocalControl> JControlManager::LocalControl() { return getObject<JLocalControl>(); }

}  // namespace marbek

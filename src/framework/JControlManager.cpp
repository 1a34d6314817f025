/*
 * Holds the data and view managers and hands out one controller per class, created on first
 * request through getObject.
 */
#include "framework/JControlManager.h"

#include "framework/JCtnControl.h"
#include "framework/JDataManager.h"
#include "framework/JLoadControl.h"
#include "framework/JLocalControl.h"
#include "framework/JSystemContorl.h"
#include "framework/JViewManager.h"

namespace marbek {

// Must run before the first getter, because each new controller's init receives what these two
// references hold at that moment.
void JControlManager::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view) {
    _data = t_data;
    _view = t_view;
}

std::shared_ptr<JSystemContorl> JControlManager::SystemContorl() { return getObject<JSystemContorl>(); }

std::shared_ptr<JCtnControl> JControlManager::CtnControl() { return getObject<JCtnControl>(); }

std::shared_ptr<JLoadControl> JControlManager::LoadControl() { return getObject<JLoadControl>(); }

std::shared_ptr<JLocalControl> JControlManager::LocalControl() { return getObject<JLocalControl>(); }

}  // namespace marbek

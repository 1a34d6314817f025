/*
 * Stores and drops the three manager references that every controller shares.
 */
#include "framework/system/JAbsControl.h"

#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JDispatcher.h"
#include "framework/system/JViewManager.h"

namespace marbek {

void JAbsControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                       const std::shared_ptr<JControlManager>& t_ctrl) {
    _data = t_data;
    _view = t_view;
    _crtl = t_ctrl;
}

void JAbsControl::deleteMe() {
    // This happens before the references are dropped. The weak reference lets the bus find every
    // listener bound to this object.
    JDispatcher::leave(weak_from_this());
    _data = nullptr;
    _view = nullptr;
    _crtl = nullptr;
}

}  // namespace marbek

/*
 * init stores the three manager references, and deleteMe takes the object off the dispatcher
 * before dropping them.
 */
#include "framework/JAbsControl.h"

#include "framework/JControlManager.h"
#include "framework/JDataManager.h"
#include "framework/JDispatcher.h"
#include "framework/JViewManager.h"

namespace marbek {

void JAbsControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                       const std::shared_ptr<JControlManager>& t_ctrl) {
    _data = t_data;
    _view = t_view;
    _crtl = t_ctrl;
}

void JAbsControl::deleteMe() {
    // Leaving the dispatcher happens first, while the object still holds its managers;
    // weak_from_this names the object without keeping it alive.
    JDispatcher::leave(weak_from_this());
    _data = nullptr;
    _view = nullptr;
    _crtl = nullptr;
}

}  // namespace marbek

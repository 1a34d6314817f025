/*
 * Stores the data and controller managers and listens for the root-created event, which it only
 * records with a trace message.
 */
#include "framework/JViewManager.h"

#include "framework/JControlManager.h"
#include "framework/JDataManager.h"
#include "framework/JEvent.h"

namespace marbek {

void JViewManager::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JControlManager>& t_ctrl) {
    _data = t_data;
    _ctrl = t_ctrl;
    addJEventListener(JEvent::ROOT_CREATED, RT_METHOD(JViewManager, root_created));
}

void JViewManager::root_created(JEvent&) { myTrace("舞台已创建"); }

}  // namespace marbek

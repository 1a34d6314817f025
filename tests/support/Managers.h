#pragma once
// The three managers made and wired as start-up wires them, into the
// test's own pointers. The controller manager may be a subclass a test
// needs (one that reaches a registry's internals, say).
#include <memory>

#include "framework/system/JControlManager.h"
#include "framework/system/JDataManager.h"
#include "framework/system/JViewManager.h"

namespace marbek::testing {

template <class Control>
void wireManagers(std::shared_ptr<JDataManager>& data, std::shared_ptr<Control>& ctrl,
                  std::shared_ptr<JViewManager>& view) {
    data = std::make_shared<JDataManager>();
    ctrl = std::make_shared<Control>();
    view = std::make_shared<JViewManager>();
    data->init(view, ctrl);
    ctrl->init(data, view);
    view->init(data, ctrl);
}

}  // namespace marbek::testing

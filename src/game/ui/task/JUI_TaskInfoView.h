#pragma once
// The task dialog: the task's name, its text for the status it is in, its
// reward, and the buttons that status offers. An acceptable task offers
// accept ("btn_yes") and close ("btn_back2"). Opening the dialog of a running
// task checks it (scoring and saving); a pass offers submit ("btn_submit")
// and close ("btn_no"), a fail only close ("btn_back"). Every button closes
// the dialog, which then calls the list's refresh once.
#include <memory>

#include "game/ui/base/JAbsUIControl.h"
#include "rt/core/Function.h"

namespace marbek {

class JUI_TaskInfoView : public JAbsUIControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl.ui", JUI_TaskInfoView)

public:
    explicit JUI_TaskInfoView(const rt::FunctionPtr& t_removeFun = nullptr) : _removeFun(t_removeFun) {}

    // Fills the dialog (built by initUI("TaskInfoView")) for task t_id.
    void initTaskInfoView(int t_id);
    void deleteMe() override;

    void event_btn_yes();
    void event_btn_submit();
    void event_btn_back2();
    void event_btn_back();
    void event_btn_no();

    int id() const { return _id; }

    MARBEK_UI_HANDLERS(JUI_TaskInfoView, JAbsUIControl, MARBEK_HANDLER(event_btn_yes), MARBEK_HANDLER(event_btn_submit),
                       MARBEK_HANDLER(event_btn_back2), MARBEK_HANDLER(event_btn_back), MARBEK_HANDLER(event_btn_no))

private:
    int _id = 0;
    rt::FunctionPtr _removeFun;
};

}  // namespace marbek

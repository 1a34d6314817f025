#pragma once
// File names of the art libraries. The game flow loads them in the order
// 1_UI, 0_UI, 2_Model, 3_Icon, 4_Sound, 5_Bg; the model library is read from
// its scrambled package whatever name it is asked by.
namespace marbek {

class JLoadTypeDatas {
public:
    JLoadTypeDatas() = delete;  // a static table, never made

    static constexpr const char* TYPE_UI0 = "0_UI.swf";    // further symbols of the start, main and shop screens
    static constexpr const char* TYPE_UI = "1_UI.swf";     // screens, dialogs, buttons and panels
    static constexpr const char* TYPE_MODEL = "2_Model.swf";
    static constexpr const char* TYPE_ICON = "3_Icon.swf";  // clothing icons, by the records' icon names
    static constexpr const char* TYPE_SOUND = "4_Sound.swf";
    static constexpr const char* TYPE_BG = "5_Bg.swf";
};

}  // namespace marbek

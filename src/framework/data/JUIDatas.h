#pragma once
// Symbol names of the screens and views in the art libraries. All but three
// live in "1_UI.swf": the model in "2_Model.swf", the background clip in
// "5_Bg.swf", and LoginView, which nothing builds.
namespace marbek {

class JUIDatas {
public:
    JUIDatas() = delete;  // a static table, never made

    static constexpr const char* UI_STARTGAMEVIEW = "StartGameView";
    static constexpr const char* UI_ADVIEW = "ADView";
    static constexpr const char* UI_GAMEVIEW = "GameView";
    static constexpr const char* UI_TASKVIEW = "TaskView";
    static constexpr const char* UI_SHAREGAMEVIEW = "ShareGameView";
    static constexpr const char* UI_SHAREPHOTOVIEW = "SharePhotoView";
    static constexpr const char* UI_ACHIEVEMENT = "AchievementView";
    static constexpr const char* UI_SHOPVIEW = "ShopView";
    static constexpr const char* UI_MODELVIEW = "ModelView";
    static constexpr const char* UI_BGVIEW = "BgView";
    static constexpr const char* UI_ITEMBUYVIEW = "ItemBuyView";
    static constexpr const char* UI_ITEMDESCRIBEVIEW = "ItemDescribeView";
    static constexpr const char* UI_TASKINFOVIEW = "TaskInfoView";
    static constexpr const char* UI_LOGINVIEW = "LoginView";
};

}  // namespace marbek

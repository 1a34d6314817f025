#pragma once
// The art catalogue: every symbol the game builds from its art libraries,
// with the facts the screens rely on (library, kind, size, frames, named
// children). One table drives the art generator, the self-check of the
// generated libraries and any code that wants to know what a symbol offers.
//
// Named children are listed in their declared order. Nested children
// (reached by name through their parent, such as "mc" inside
// "btn_moregames") follow their parent and carry a dotted path
// ("btn_moregames.mc").
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marbek::art {

// Library file names. The game loads 1_UI first, then 0_UI and the others in
// the order of their numbers.
inline constexpr std::string_view kLibUI0 = "0_UI.swf";
inline constexpr std::string_view kLibUI = "1_UI.swf";
inline constexpr std::string_view kLibModel = "2_Model.swf";
inline constexpr std::string_view kLibIcon = "3_Icon.swf";
inline constexpr std::string_view kLibSound = "4_Sound.swf";
inline constexpr std::string_view kLibBg = "5_Bg.swf";
// The model library travels scrambled inside this package.
inline constexpr std::string_view kModelPackage = "2_Model.zip";

// Images the program carries itself (not symbols of a library): the files in
// the asset folder behind the classes GameLogo_960_jpg, GameLogo_1136_jpg,
// Btn_Close_png and Default-Landscape_png.
inline constexpr std::string_view kImageLogo960 = "GameLogo_960.jpg";
inline constexpr std::string_view kImageLogo1136 = "GameLogo_1136.jpg";
inline constexpr std::string_view kImageBtnClose = "Btn_Close.png";
inline constexpr std::string_view kImageDefaultLandscape = "Default-Landscape.png";

enum class Kind { Bitmap, Button, Clip, Sound, Text };

const char* kindName(Kind k);

struct ChildSpec {
    std::string path;   // "btn_back", or "parent.child" for a nested child
    Kind kind;
    int minFrames = 1;  // clips: frames the screens send it to or play (1 when unused)
};

struct SymbolSpec {
    std::string name;
    std::string_view library;
    Kind kind;
    int width = 0;       // bitmaps: the exact size; buttons: the drawn size
    int height = 0;      // (0: the screens read no size)
    int minFrames = 1;   // clips: the frame numbers the screens use
    std::vector<ChildSpec> children;  // declared order, nested ones after their parent
};

// The whole catalogue, in a stable order: 0_UI, 1_UI, the model, icons, sounds, background.
std::span<const SymbolSpec> catalogue();

// The symbol of that name, or null.
const SymbolSpec* findSymbol(std::string_view name);

// Every symbol of one library, in catalogue order.
std::vector<const SymbolSpec*> symbolsIn(std::string_view library);

// The direct children of a symbol (no dotted paths), in declared order.
std::vector<const ChildSpec*> directChildren(const SymbolSpec& s);

// --- Icons -----------------------------------------------------------------
// 320 icons in ten groups; group g holds iconGroupSize(g) icons.
inline constexpr int kIconGroups = 10;
inline constexpr int kIconSize = 132;
int iconGroupSize(int group);          // 1..10; 0 outside
std::string iconName(int group, int index);  // "icon_3_0007"

// --- The model -------------------------------------------------------------
// The model clip's children, back to front. A clothing type is drawn by
// "m_<type>" or, in layers, by "m_<type>_1", "m_<type>_2" ...; frame 1 of each
// is empty and frame k shows the item whose clothing record has frame k.
inline constexpr std::string_view kModelSymbol = "ModelView";
inline constexpr std::string_view kModelBodyChild = "body";
std::vector<std::string> modelLayerNames(int type);  // the clips that draw a type

// --- Layout facts the screens depend on -------------------------------------
namespace layout {
inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 960;
inline constexpr int kTallStageHeight = 1136;
inline constexpr int kBannerY = 960;
// The shop's grid: category buttons and item cells are centred on these points.
inline constexpr int kShopGridX[4] = {95, 245, 395, 545};
inline constexpr int kShopGridY[3] = {150, 383, 615};
// The share panels rise by this much from the bottom edge.
inline constexpr int kSharePanelRise = 290;
// Achievement progress bar: "bar" moves from -260 (empty) to 0 (full).
inline constexpr int kProgressBarWidth = 260;
// Task and achievement lists: bars sit in a holder at (50, 100) and slide by 540.
inline constexpr int kListX = 50;
inline constexpr int kListY = 100;
inline constexpr int kListSlide = 540;
inline constexpr int kListPageSize = 5;
inline constexpr int kListGap = 10;
// Clothing panels: as wide as one side panel, at least as high as a tall screen.
inline constexpr int kClothingPanelWidth = 170;
inline constexpr int kClothingPanelHeight = 1136;
// The ad wall: its bars are the campaigns' pictures, 600 wide, centred in the frame.
inline constexpr int kAdBarWidth = 600;
inline constexpr int kAdColumnX = (kStageWidth - kAdBarWidth) / 2;
}  // namespace layout

}  // namespace marbek::art

#pragma once
// The game flow (reached as _crtl->GameManagerControl()): the splash logo
// while the program starts, the services, the art libraries loaded strictly
// one after another and then the gameplay data files one after another, the
// logo fading out and the start screen fading in, and, from the start
// button, the game itself. It also opens the shop for the main screen.
//
// The logo stays fully visible through all loading: the controller joins the
// update list only when the last data file has arrived and every table is
// built from its file, so that no tap ever waits for a parse. A library or
// data file that cannot be had, is too large or cannot be read stops its
// chain there (one line on standard error names the file and the cause); the
// logo then stays up.
#include <array>
#include <functional>
#include <memory>

#include "framework/system/IUpdateFrame.h"
#include "framework/system/JAbsControl.h"
#include "framework/system/JLoadControl.h"
#include "rt/core/Function.h"
#include "rt/display/Bitmap.h"

namespace marbek {

class JGameManagerControl : public JAbsControl, public IUpdateFrame {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JGameManagerControl)

public:
    static constexpr double FADE_STEP = 0.05;
    // The art libraries in the order they load.
    static constexpr std::array<const char*, 6> LIBRARIES = {"1_UI.swf", "0_UI.swf", "2_Model.swf",
                                                             "3_Icon.swf", "4_Sound.swf", "5_Bg.swf"};
    // The gameplay data files (their types) in the order they load.
    static constexpr std::array<const char*, 4> DATA_FILES = {"INITCLOTHING", "CLOTHING", "TASK", "ACHIEVEMENT"};

    JGameManagerControl();

    // Shows the splash logo for the screen's proportion on the effect layer.
    void createLogo();
    // Starts the services and the load chains (once).
    void initGame();
    // One step of the logo and start-screen fades.
    void updateFrame() override;
    // Builds the game: bag, main screen, model, background, tasks,
    // achievements, login bonus, campaigns, in that order.
    void playGame();
    // Opens the shop; t_fun is called when it closes.
    void showShop(const rt::FunctionPtr& t_fun);

    // The splash logo while it is up; null once it has faded out.
    const std::shared_ptr<rt::Bitmap>& logo() const { return _logo; }

private:
    using ImageClass = std::function<std::shared_ptr<rt::Bitmap>()>;

    void moregameOnComplete();
    void initGameLoadComplete();
    void initGameLoadProcesses(const rt::Args&) {}
    void loadXML();
    void createStartGame();
    void createPlayGame();
    // One link of each chain: request item `index`, whose completion requests the next.
    void loadLibrary(size_t index);
    void loadDataFile(size_t index);
    // Data file `index` of DATA_FILES: its name in the log, its size limit and
    // how its table is built and checked.
    static DataFileStep dataFileStep(size_t index);

    const ImageClass LOGO_960;
    const ImageClass LOGO_1136;
    std::shared_ptr<rt::Bitmap> _logo;
    // Set from initGame until the fades are over: the object that joins and
    // leaves the update list. Weak, so the controller does not hold itself.
    std::weak_ptr<JGameManagerControl> _gameManager;
};

}  // namespace marbek

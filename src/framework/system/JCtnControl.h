#pragma once
// The display layers (reached as _crtl->CtnControl()): one main layer under the
// root holding, bottom to top, the background, model, UI, effect and ad
// layers, masked to the design frame (640 x 960, or 640 x 1136 on tall
// screens) and scaled and centred into the screen.
#include <memory>

#include "framework/system/JAbsControl.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Sprite.h"

namespace marbek {

class JCtnControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JCtnControl)

public:
    static constexpr int DESIGN_WIDTH = 640;
    static constexpr int DESIGN_HEIGHT = 960;
    static constexpr int DESIGN_HEIGHT_TALL = 1136;

    // Builds the layers under t_ctn. Called once, at start-up, after the
    // platform controller has measured the screen.
    void initCtn(const std::shared_ptr<rt::DisplayObjectContainer>& t_ctn);

    const std::shared_ptr<rt::Sprite>& adLayer() const { return _adLayer; }
    const std::shared_ptr<rt::Sprite>& effectLayer() const { return _effectLayer; }
    const std::shared_ptr<rt::Sprite>& uiLayer() const { return _uiLayer; }
    const std::shared_ptr<rt::Sprite>& roleLayer() const { return _roleLayer; }
    const std::shared_ptr<rt::Sprite>& bgLayer() const { return _bgLayer; }
    const std::shared_ptr<rt::Sprite>& mainLayer() const { return _mainLayer; }

private:
    std::shared_ptr<rt::Sprite> _mainLayer;
    std::shared_ptr<rt::Sprite> _adLayer;
    std::shared_ptr<rt::Sprite> _effectLayer;
    std::shared_ptr<rt::Sprite> _uiLayer;
    std::shared_ptr<rt::Sprite> _roleLayer;
    std::shared_ptr<rt::Sprite> _bgLayer;
};

}  // namespace marbek

#include "framework/system/JCtnControl.h"

#include "framework/system/JConfig.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JSystemContorl.h"
#include "rt/display/SolidPixels.h"

namespace marbek {

void JCtnControl::initCtn(const std::shared_ptr<rt::DisplayObjectContainer>& t_ctn) {
    _mainLayer = rt::Sprite::make();
    _adLayer = rt::Sprite::make();
    _effectLayer = rt::Sprite::make();
    _uiLayer = rt::Sprite::make();
    _roleLayer = rt::Sprite::make();
    _bgLayer = rt::Sprite::make();

    t_ctn->addChild(_mainLayer);
    _mainLayer->addChild(_bgLayer);
    _mainLayer->addChild(_roleLayer);
    _mainLayer->addChild(_uiLayer);
    _mainLayer->addChild(_effectLayer);
    _mainLayer->addChild(_adLayer);

    // Background, model and effects never take touches: taps pass through
    // them to whatever lies below.
    for (const auto& layer : {_bgLayer, _roleLayer, _effectLayer}) {
        layer->setMouseEnabled(false);
        layer->setMouseChildren(false);
    }

    const int h = JConfig::STAGE_ASPECT_RATIO == 4 ? DESIGN_HEIGHT_TALL : DESIGN_HEIGHT;
    // The white sheet that masks the layers: its pixels (three megabytes on a
    // tall screen) are made only when something reads them, not at start.
    auto frame = rt::Bitmap::make(rt::SolidPixels::sheet(DESIGN_WIDTH, h, false, 0xFFFFFFFF), "auto", false);
    _mainLayer->addChild(frame);
    _mainLayer->setMask(frame);

    _crtl->SystemContorl()->fitScreen(_crtl->CtnControl()->mainLayer(), DESIGN_WIDTH, h);
}

}  // namespace marbek

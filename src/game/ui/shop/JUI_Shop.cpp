/*
 * Runs the shop screen through two states: category buttons, built once in initUI from library
 * classes, and item pages whose cells are built from the chosen type's records. Every fly-in and
 * fly-out goes through _moves: updateFrame calls move(), which hands each object it starts to
 * startMove for its tween, and completion callbacks chain the next state (buttons out, then
 * showItemPage; cells out, then backToShop or another page). Cells that leave are queued in
 * _itemRemoveList and cleared each frame. _moveSerial ties each delayed start to the latest move.
 * dispose slides the shop out, then deleteMe unhooks the stage swipes and calls the closing
 * callback.
 */
#include "game/ui/shop/JUI_Shop.h"

#include <algorithm>

#include "framework/utils/CountTime.h"
#include "framework/data/JClothingDatas.h"
#include "framework/system/JControlManager.h"
#include "framework/system/JLoadControl.h"
#include "framework/data/JLoadTypeDatas.h"
#include "framework/system/JSystemContorl.h"
#include "game/effect/JEffectControl.h"
#include "game/effect/JEffectDeploy.h"
#include "game/item/JBagControl.h"
#include "game/ui/shop/JUI_BuyClothingView.h"
#include "game/ui/shop/JUI_DescribeView.h"
#include "game/ui/shop/ShopPages.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/TextField.h"
#include "rt/system/ClassRegistry.h"
#include "tween/ExtendedTween.h"
#include "tween/easing/Back.h"
#include "tween/easing/Elastic.h"

namespace marbek {

namespace {

// Category buttons are named with this prefix plus a 1-based number; touchEventUp strips it to get
// the clothing type, and shopButtons finds the buttons by counting up from 1.
constexpr const char* BUTTON_PREFIX = "shop_";

// A one-element array holding {x, y}, the path handed to the "bezierThrough" tween key.
rt::Value pathTo(double x, double y) {
    return rt::Value(rt::Array::make({rt::Value(rt::Object::make({{"x", x}, {"y", y}}))}));
}

// Null or undefined gives an empty string; any other value goes through toString.
std::string textOf(const rt::Value& v) { return v.isNullish() ? std::string() : v.toString(); }

// A missing parent or text field is skipped without error.
void setText(const std::shared_ptr<rt::DisplayObjectContainer>& parent, const char* name, const std::string& text) {
    if (!parent) return;
    if (auto field = parent->child<rt::TextField>(name)) field->setText(text);
}

}  // namespace

// _showFun is the closing callback; deleteMe calls it once.
JUI_Shop::JUI_Shop(rt::FunctionPtr t_showFun) : _showFun(std::move(t_showFun)) {}

void JUI_Shop::initUI(const std::string& t_name) {
    JAbsUIControl::initUI(t_name);
    // Cleared so the grid points pushed below start at index 0, matching the cell indices
    // createItem reads.
    _itemPoint.clear();
    // The shop starts off the right edge and slides in.
    _model->setX(_model->width());
    tween::ExtendedTween::to(rt::Value(_model), SLIDE_IN_SECONDS,
                             rt::Value(rt::Object::make({{"bezierThrough", pathTo(0, 0)}})));

    auto load = _crtl->LoadControl();
    const int types = JClothingDatas::MAX_CLOTHINGTYPE();
    // All PAGE_SIZE buttons are built so _itemPoint gets a grid point for every slot, even slots
    // without a type; createItem places cell i at _itemPoint[i]. With 5 types, shop_1 to shop_5
    // stay, shifted right by SLIDE, and the rest are removed.
    for (int n = 1; n <= ShopPages::PAGE_SIZE; ++n) {
        auto cls = load->getClassByName(JLoadTypeDatas::TYPE_UI0, "BtnItem_" + std::to_string(n)).as<rt::Class>();
        auto button = cls ? cls->construct().as<rt::DisplayObject>() : nullptr;
        // A missing or wrong library class throws and ends initUI here.
        if (!button) throw rt::TypeError("BtnItem_" + std::to_string(n) + " is not a display object", 1034);
        const rt::PointData p = ShopPages::gridPoint(n - 1);
        button->setName(BUTTON_PREFIX + std::to_string(n));
        button->setX(p.x);
        button->setY(p.y);
        _model->addChild(button);
        _itemPoint.push_back(p);
        // One button per clothing type; the ones waiting wait off the right edge.
        if (n > types) _model->removeChild(button);
        else button->setX(button->x() + ShopPages::SLIDE);
    }

    // The returned stage is kept weakly so deleteMe can remove the same two listeners.
    _stage = barpaging::listenForSwipes(*_model, _crtl->SystemContorl()->usesTouch(),
                                        RT_METHOD(JUI_Shop, outTouchBeginEvent), RT_METHOD(JUI_Shop, outTouchEndEvent));

    showMoney();
    // -1: buttons tilt by -TILT and fly in from the right after the start pause.
    shopMoveIn(-1);
    setText(_model, "pageText", "");
    _itemRemoveList.clear();
}

void JUI_Shop::updateFrame() {
    JAbsUIControl::updateFrame();
    // Keeps the shop alive through move(), which runs shop code; if that closed the shop,
    // removeItemList is skipped.
    auto self = shared_from_this();
    move();
    if (isDeleted()) return;
    removeItemList();
}

void JUI_Shop::showMoney() { setText(_model, "moneyText", std::to_string(_crtl->BagControl()->money())); }

void JUI_Shop::touchEventUp(rt::Event& evt) {
    // The base handler may delete this control; the strong reference keeps members valid for the
    // checks below.
    auto self = shared_from_this();
    JAbsUIControl::touchEventUp(evt);
    if (isDeleted() || !_model) return;
    // A finger that travelled was swiping the page, not tapping a cell.
    if (_slide && _isShowItem && ShopPages::isDrag(_model->mouseX() - _slide->x)) return;
    auto target = std::dynamic_pointer_cast<rt::DisplayObject>(evt.target());
    if (!target) return;
    if (_isShowItem) {
        // A cell is named after its clothing id; any other target reads as 0.
        const int id = rt::Value(target->name()).toInt32();
        if (id == 0) return;
        // An owned item opens the card; any other opens the buy dialog.
        if (_crtl->BagControl()->getClothing(id)) createDescribeView(id);
        else createBuyView(id);
    } else if (std::dynamic_pointer_cast<rt::SimpleButton>(target) &&
               target->name().find(BUTTON_PREFIX) != std::string::npos) {
        // A button can be tapped on its way in while later ones have not set
        // off yet; sending the buttons out then would bring the waiting ones
        // onto the grid, over the item page. Such a tap is let go; once every
        // button has set off, a tap chooses again.
        if (_moves.running()) return;
        // "shop_3" drops its five-character prefix to leave "3", so type 3.
        _shopType = rt::Value(target->name().substr(std::string_view(BUTTON_PREFIX).size())).toInt32();
        // recordCount and createItem read this list for the rest of the category.
        _itemAllList = JClothingDatas::getClothingByType(_shopType);
        // When every button has left, showItemPage() builds page 0.
        shopMoveOut();
    }
}

void JUI_Shop::outTouchBeginEvent(rt::Event&) {
    if (!_isShowItem || !_model) return;
    // Swipes are only tracked on item pages; the start point is in the shop's own coordinates.
    _slide = rt::PointData{_model->mouseX(), _model->mouseY()};
    _slideOverDialog = JUI_DescribeView::isShow || JUI_BuyClothingView::isShow;
}

void JUI_Shop::outTouchEndEvent(rt::Event&) {
    if (!_isShowItem || !_slide || !_model) return;
    // A dialog open at either end of the swipe cancels the page turn.
    if (JUI_DescribeView::isShow || JUI_BuyClothingView::isShow || _slideOverDialog) return;
    const int step = barpaging::swipeStep(_slide->x, _model->mouseX());
    // 0 means the finger did not travel far enough to turn.
    if (step == 0) return;
    // Completions hold the shop weakly; after closing they do nothing.
    std::weak_ptr<JUI_Shop> weak = std::static_pointer_cast<JUI_Shop>(shared_from_this());
    // A copy of the current page's cells, in the order the move starts them.
    std::vector<rt::DisplayObjectPtr> cells(_itemList.begin(), _itemList.end());
    if (step > 0) {
        // Finger moved left: this page leaves to the left, the next comes in from the right.
        initMove(ShopMoveSequence::OUT_TO_LEFT, std::move(cells), rt::fn([weak] {
                     // The index may pass the last page; createItem wraps it with wrapPage.
                     if (auto self = weak.lock()) self->showItemPage(self->_pageIndex + 1);
                 }));
    } else {
        // The right-most cell leaves first.
        std::reverse(_itemList.begin(), _itemList.end());
        std::reverse(cells.begin(), cells.end());
        initMove(ShopMoveSequence::OUT_TO_RIGHT, std::move(cells), rt::fn([weak] {
                     // From page 0 this asks for -1, which createItem wraps into range.
                     if (auto self = weak.lock()) self->showItemPage(self->_pageIndex - 1);
                 }));
    }
}

void JUI_Shop::createDescribeView(int t_id) {
    openScreen<JUI_DescribeView>(_data, _view, _crtl, "ItemDescribeView")->initDiscribeView(t_id);
}

void JUI_Shop::createBuyView(int t_id) {
    auto view = openScreen<JUI_BuyClothingView>(_data, _view, _crtl, "ItemBuyView");
    view->initBuyClothingView(t_id);
    // After a purchase the dialog calls updateShop with the item's id.
    view->updateShop(RT_METHOD(JUI_Shop, updateShop));
}

// Finds the cell named t_id on the shown page, turns it to the owned face, plays the effect and
// refreshes the coins. If the item is not on the shown page, nothing changes, not even the coin
// text.
void JUI_Shop::updateShop(int t_id) {
    // The buy dialog can outlive the shop; after closing its callback does nothing.
    if (isDeleted()) return;
    for (auto it = _itemList.rbegin(); it != _itemList.rend(); ++it) {
        const auto& cell = *it;
        if (rt::Value(cell->name()).toInt32() != t_id) continue;
        if (auto buy = cell->child<rt::MovieClip>("buy")) buy->gotoAndStop(2);
        try {
            if (auto holder = cell->child<rt::DisplayObjectContainer>("ctn")) createEffect(holder);
        } catch (const std::exception& e) {
            // The purchase has been made; a missing effect must not keep the
            // buy dialog from closing behind it.
            rt::logError(std::string("The purchase effect cannot play: ") + e.what());
        }
        showMoney();
        return;
    }
}

void JUI_Shop::createEffect(const std::shared_ptr<rt::DisplayObjectContainer>& t_sprite) {
    // A missing effect class leaves the deploy's model null.
    auto cls = _crtl->LoadControl()->getClassByName(JLoadTypeDatas::TYPE_UI, JEffectDeploy::EFFECT_BUY).as<rt::Class>();
    auto deploy = std::make_shared<JEffectDeploy>();
    deploy->effName = JEffectDeploy::EFFECT_BUY;
    deploy->model = cls ? cls->construct().as<rt::Sprite>() : nullptr;
    deploy->point = rt::Point::make(0, 0);
    deploy->ctn = t_sprite;
    deploy->removeType = JEffectDeploy::REMOVE_TYPE_PLAYOVER;
    deploy->showType = JEffectDeploy::SHOW_TYPE_PLAY;
    std::make_shared<JEffectControl>()->initEffect(deploy);
}

std::vector<rt::DisplayObjectPtr> JUI_Shop::shopButtons() const {
    std::vector<rt::DisplayObjectPtr> buttons;
    if (!_model) return buttons;
    // Stops at the first missing number: with 5 types, shop_1 to shop_5.
    for (int n = 1;; ++n) {
        auto button = _model->child<rt::SimpleButton>(BUTTON_PREFIX + std::to_string(n));
        if (!button) break;
        buttons.push_back(button);
    }
    return buttons;
}

// -1 comes from initUI (from the right, tilted -TILT), 1 from backToShop (from the left, tilted
// +TILT); startMove springs the tilt back to 0.
void JUI_Shop::shopMoveIn(int t_value) {
    auto buttons = shopButtons();
    for (auto& button : buttons) button->setRotation(t_value * ShopPages::TILT);
    // The rotation is set now, but the flight starts only after the pause.
    initMoveLater(t_value == -1 ? ShopMoveSequence::IN_FROM_RIGHT : ShopMoveSequence::IN_FROM_LEFT, std::move(buttons));
}

void JUI_Shop::shopMoveOut() {
    std::weak_ptr<JUI_Shop> weak = std::static_pointer_cast<JUI_Shop>(shared_from_this());
    // Buttons leave to the left, then page 0 is built.
    initMove(ShopMoveSequence::OUT_TO_LEFT, shopButtons(), rt::fn([weak] {
                 if (auto self = weak.lock()) self->showItemPage();
             }));
}

void JUI_Shop::event_btn_back() {
    // On item pages the right-most cell leaves first, then backToShop; on the categories the whole
    // shop slides out.
    if (_isShowItem) {
        std::reverse(_itemList.begin(), _itemList.end());
        initMove(ShopMoveSequence::OUT_TO_RIGHT, std::vector<rt::DisplayObjectPtr>(_itemList.begin(), _itemList.end()),
                 RT_METHOD(JUI_Shop, backToShop));
    } else {
        dispose();
    }
}

void JUI_Shop::backToShop() {
    // The move can finish after the shop closed.
    if (isDeleted()) return;
    _isShowItem = false;
    setText(_model, "pageText", "");
    // Every cell of the page is queued to leave before the buttons come back.
    while (!_itemList.empty()) {
        leave(_itemList.back());
        _itemList.pop_back();
    }
    shopMoveIn(1);
}

void JUI_Shop::initMove(int t_type, std::vector<rt::DisplayObjectPtr> t_list, rt::FunctionPtr t_onComplete) {
    // Raising the serial makes any waiting initMoveLater start give way.
    ++_moveSerial;
    _moves.initMove(t_type, std::move(t_list), std::move(t_onComplete));
}

void JUI_Shop::initMoveLater(int t_type, std::vector<rt::DisplayObjectPtr> t_list) {
    // Example: a page built at serial 7 waits; a swipe calls initMove, making it 8; the waiting
    // start sees 8 ≠ 7 and returns.
    const uint64_t serial = ++_moveSerial;
    std::weak_ptr<JUI_Shop> weak = std::static_pointer_cast<JUI_Shop>(shared_from_this());
    CountTime(START_DELAY_MS, rt::fn([weak, serial, t_type, list = std::move(t_list)] {
                  auto self = weak.lock();
                  if (!self || self->isDeleted() || self->_moveSerial != serial) return;
                  self->initMove(t_type, list);
              }));
}

void JUI_Shop::move() {
    // The sequence calls back with each object it starts and the kind of its move.
    _moves.move([this](const rt::DisplayObjectPtr& o, int kind) { startMove(o, kind); });
}

void JUI_Shop::startMove(const rt::DisplayObjectPtr& o, int kind) {
    const bool comingIn = kind == ShopMoveSequence::IN_FROM_RIGHT || kind == ShopMoveSequence::IN_FROM_LEFT;
    // Example: OUT_TO_RIGHT gives leftward false, dx = +SLIDE and Back.easeIn; IN_FROM_RIGHT gives
    // dx = -SLIDE and Back.easeOut.
    const bool leftward = kind == ShopMoveSequence::IN_FROM_RIGHT || kind == ShopMoveSequence::OUT_TO_LEFT;
    const double dx = leftward ? -ShopPages::SLIDE : ShopPages::SLIDE;
    tween::ExtendedTween::to(
        rt::Value(o), MOVE_SECONDS,
        rt::Value(rt::Object::make({{"bezierThrough", pathTo(o->x() + dx, o->y())},
                                    {"ease", comingIn ? tween::Back::easeOut() : tween::Back::easeIn()}})));
    // Only objects coming in are tilted, so only they get the spring back.
    if (!comingIn) return;
    // The tilt springs back a little after the object set off. Neither the
    // shop nor the object is kept alive for it: once the shop has closed
    // the spring is left out.
    std::weak_ptr<JUI_Shop> weak = std::static_pointer_cast<JUI_Shop>(shared_from_this());
    std::weak_ptr<rt::DisplayObject> weakObject = o;
    CountTime(SETTLE_DELAY_MS, rt::fn([weak, weakObject] {
                  auto self = weak.lock();
                  auto object = weakObject.lock();
                  if (!self || self->isDeleted() || !object) return;
                  tween::ExtendedTween::to(
                      rt::Value(object), SETTLE_SECONDS,
                      rt::Value(rt::Object::make({{"shortRotation", rt::Value(rt::Object::make({{"rotation", 0}}))},
                                                  {"ease", tween::Elastic::easeOut()}})));
              }));
}

// 0 before any category is chosen.
int JUI_Shop::recordCount() const { return _itemAllList ? static_cast<int>(_itemAllList->length()) : 0; }

void JUI_Shop::showItemPage(int t_page) {
    if (isDeleted()) return;
    const int old = _pageIndex;
    _pageIndex = t_page;
    // The direction compares unwrapped indexes: going back from page 0 passes -1 < 0, giving -1;
    // forward from the last page gives 1.
    createItem(t_page < old ? -1 : 1);
    // Set after createItem, so the text uses the wrapped index.
    setText(_model, "pageText", ShopPages::pageText(_pageIndex, recordCount()));
}

// Queued cells are removed by barpaging::clearSettled, which removeItemList runs each frame.
void JUI_Shop::leave(const std::shared_ptr<rt::Sprite>& cell) { _itemRemoveList.push_back({cell, 0, 0}); }

void JUI_Shop::createItem(int t_fr) {
    _model->setMouseEnabled(true);
    _isShowItem = true;
    // The old page's cells have flown out; they are queued to leave before the new page is built.
    while (!_itemList.empty()) {
        leave(_itemList.back());
        _itemList.pop_back();
    }
    const int n = recordCount();
    _pageIndex = barpaging::wrapPage(_pageIndex, ShopPages::pageCount(n));

    auto load = _crtl->LoadControl();
    auto bag = _crtl->BagControl();
    auto cellClass = load->getClassByName(JLoadTypeDatas::TYPE_UI, "ShopItemView").as<rt::Class>();
    std::vector<rt::DisplayObjectPtr> page;
    const int first = _pageIndex * ShopPages::PAGE_SIZE;
    // cellsOnPage gives at most PAGE_SIZE, the size of _itemPoint.
    for (int i = 0; i < ShopPages::cellsOnPage(_pageIndex, n); ++i) {
        const rt::Value rec = _itemAllList->getIndex(static_cast<size_t>(first + i));
        auto cell = cellClass ? cellClass->construct().as<rt::MovieClip>() : nullptr;
        if (!cell) throw rt::TypeError("ShopItemView is not a clip", 1034);

        const std::string icon = textOf(rec.get("icon"));
        try {
            auto iconClass = load->getClassByName(JLoadTypeDatas::TYPE_ICON, icon).as<rt::Class>();
            auto pixels = iconClass ? iconClass->construct().as<rt::BitmapData>() : nullptr;
            if (!pixels) throw rt::TypeError(icon + " is not a picture", 1034);
            auto bitmap = rt::Bitmap::make(pixels, "auto", false);
            bitmap->setX(-bitmap->width() / 2);
            bitmap->setY(-bitmap->height() / 2);
            if (auto holder = cell->child<rt::DisplayObjectContainer>("ctn")) holder->addChild(bitmap);
        } catch (const std::exception& e) {
            // A record naming an icon the art lacks still sells its item: the cell shows the price without a picture.
            rt::logError("The shop has no icon for clothing " + textOf(rec.get("id")) + ": " + e.what());
        }

        // Releases land on the cell itself, whose name is the clothing id.
        cell->setMouseChildren(false);
        // t_fr = 1 puts the cell SLIDE to the right of its grid point; IN_FROM_RIGHT then moves it
        // by -SLIDE onto that point.
        cell->setX(t_fr * ShopPages::SLIDE + _itemPoint[static_cast<size_t>(i)].x);
        cell->setY(_itemPoint[static_cast<size_t>(i)].y);
        cell->setName(textOf(rec.get("id")));
        // Tilted opposite to the sign of t_fr; startMove springs it back to 0.
        cell->setRotation(t_fr * -ShopPages::TILT);
        if (auto buy = cell->child<rt::MovieClip>("buy")) {
            // Frame 2 is the owned face, the frame updateShop also uses; frame 1 shows the price.
            if (bag->getClothing(rec.get("id").toInt32())) {
                buy->gotoAndStop(2);
            } else {
                buy->gotoAndStop(1);
                setText(buy, "moneyText", textOf(rec.get("money")));
            }
        }
        _model->addChild(cell);
        _itemList.push_back(cell);
        page.push_back(cell);
    }
    initMoveLater(t_fr == 1 ? ShopMoveSequence::IN_FROM_RIGHT : ShopMoveSequence::IN_FROM_LEFT, std::move(page));
}

void JUI_Shop::removeItemList() { barpaging::clearSettled(_itemRemoveList); }

void JUI_Shop::dispose() {
    if (!_model) return;
    // No taps reach the shop while it slides out; the tween's completion calls deleteMe.
    _model->setMouseEnabled(false);
    tween::ExtendedTween::to(rt::Value(_model), DISPOSE_SECONDS,
                             rt::Value(rt::Object::make({{"bezierThrough", pathTo(ShopPages::SLIDE, 0)},
                                                         {"onComplete", RT_METHOD(JUI_Shop, deleteMe)}})));
}

void JUI_Shop::deleteMe() {
    if (isDeleted()) return;
    auto self = shared_from_this();
    barpaging::stopListeningForSwipes(_stage, RT_METHOD(JUI_Shop, outTouchBeginEvent),
                                      RT_METHOD(JUI_Shop, outTouchEndEvent));
    _stage.reset();
    // Moved out first, so the callback runs at most once even if deleteMe is entered again through
    // it.
    auto closed = std::move(_showFun);
    _showFun = nullptr;
    _itemPoint.clear();
    // Called before the base deleteMe.
    if (closed) closed->call();
    JAbsUIControl::deleteMe();
}

}  // namespace marbek

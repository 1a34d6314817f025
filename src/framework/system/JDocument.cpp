/*
 * Makes the root document and starts the system once the document stands on a stage. It also runs
 * a development trace console kept wholly in static state. initTrace builds the console,
 * traceValues appends lines to it, update keeps it topmost and applies showText, and resetTrace
 * tears it down for a fresh start.
 */
#include "framework/system/JDocument.h"

#include "framework/system/JSystemManager.h"
#include "rt/display/Stage.h"
#include "rt/system/ResetStatic.h"

namespace marbek {

namespace {

// A fresh start of the system has no trace console.
const rt::ResetStatic resetsTrace{&JDocument::resetTrace};

}  // namespace

bool JDocument::showText = false;
std::shared_ptr<rt::TextField> JDocument::_traceText;
std::shared_ptr<rt::Sprite> JDocument::sprite;

std::shared_ptr<JDocument> JDocument::create() {
    auto doc = std::make_shared<JDocument>();
    // A null argument tells init that the event did not start it, so there is no listener to
    // remove.
    if (doc->stage()) doc->init(rt::Value::null());
    else doc->addEventListener(rt::Event::ADDED_TO_STAGE, rt::method(doc, &JDocument::init));
    return doc;
}

void JDocument::init(const rt::Value& e) {
    // Started by the event: stop listening, so that being added again later
    // starts nothing more.
    if (!e.isNullish()) removeEventListener(rt::Event::ADDED_TO_STAGE, RT_METHOD(JDocument, init));
    // Passes the document itself as the root sprite. shared_from_this works because create owns
    // the document through a shared_ptr.
    JSystemManager::initGame(std::static_pointer_cast<rt::Sprite>(shared_from_this()));
}

void JDocument::initTrace(const std::shared_ptr<rt::DisplayObject>& container) {
    // A second call returns at once: there is one console until resetTrace drops it.
    if (_traceText) return;
    auto stage = container ? container->stage() : nullptr;
    if (!stage) return;  // the console lives on the stage; without one there is nowhere to put it
    sprite = rt::Sprite::make();
    sprite->setVisible(true);
    // A translucent black backdrop of the same 600 x 50 size as the text field.
    sprite->addChild(dropShape(600, 50, 0.3));
    _traceText = std::make_shared<rt::TextField>();
    _traceText->setType("input");
    _traceText->setWidth(600);
    _traceText->setHeight(50);
    _traceText->setTextColor(0xffffff);
    _traceText->setWordWrap(true);
    _traceText->setAlpha(0.5);
    sprite->addChild(_traceText);
    stage->addChild(sprite);
    sprite->setX(70);
}

void JDocument::traceValues(const std::vector<rt::Value>& args) {
    if (!_traceText) return;
    std::string line;
    // Joins the arguments with commas and no spaces, so the arguments "x" and "y" give the line
    // "x,y".
    for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i].toString();
    _traceText->appendText(line + "\n");
    // Scrolls to the last line so the newest output stays in view.
    _traceText->setScrollV(_traceText->maxScrollV());
}

void JDocument::update() {
    if (!_traceText) return;
    auto parent = _traceText->parent();
    auto grandparent = parent ? parent->parent() : nullptr;
    // Moves the console sprite, the text field's parent, to the top index of its container, so
    // that children added later do not cover it.
    if (parent && grandparent) grandparent->setChildIndex(parent, grandparent->numChildren() - 1);
    // Sets visibility only when it differs from showText.
    if (sprite && sprite->visible() != showText) sprite->setVisible(showText);
}

std::shared_ptr<rt::Shape> JDocument::dropShape(int w, int h, double alpha) {
    auto shape = rt::Shape::make();
    auto& g = shape->graphics();
    g->clear();
    g->lineStyle(0, 0, 1, false, "normal", "", "", 3);
    g->beginFill(0, 1);
    g->drawRect(0, 0, w, h);
    g->endFill();
    shape->setX(0);
    shape->setY(0);
    shape->setAlpha(alpha);
    return shape;
}

void JDocument::resetTrace() {
    if (sprite) {
        // Takes the sprite off the stage before dropping it, so no old console stays on screen.
        if (auto p = sprite->parent()) p->removeChild(sprite);
    }
    sprite = nullptr;
    _traceText = nullptr;
    showText = false;
}

}  // namespace marbek

#pragma once
// The document: the root Sprite of the game's display list. Once it stands on
// the stage it starts the system (JSystemManager::initGame), exactly once.
//
// It also owns a small on-screen trace console for development; nothing
// builds it in a normal run, so myTrace does nothing then.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/embedded/Default-Landscape_png.h"
#include "rt/core/Value.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/display/TextField.h"

namespace marbek {

class JDocument : public rt::Sprite {
public:
    // Makes the document: it starts at once when it is already on a stage,
    // else when it is first added to one.
    static std::shared_ptr<JDocument> create();

    std::string className() const override { return "JDocument"; }

    // The class of the landscape launch picture the program carries; kept at
    // hand, nothing makes one during a run.
    using BitmapClass = std::function<std::shared_ptr<rt::Bitmap>()>;
    const BitmapClass BMD = [] { return Default_Landscape_png::make(); };

    // Wanted visibility of the trace console.
    static bool showText;
    // Builds the trace console on container's stage, once.
    static void initTrace(const std::shared_ptr<rt::DisplayObject>& container);
    // Appends the arguments joined with "," as one console line; nothing
    // without a console.
    template <class... A>
    static void myTrace(const A&... args) {
        traceValues({rt::Value(args)...});
    }
    static void traceValues(const std::vector<rt::Value>& args);
    // Keeps the console on top and applies showText.
    static void update();
    // A filled black w x h rectangle with a hairline, at the given alpha.
    static std::shared_ptr<rt::Shape> dropShape(int w, int h, double alpha);
    // The console's text field; null until initTrace.
    static const std::shared_ptr<rt::TextField>& traceText() { return _traceText; }
    // Drops the console (a fresh start; tests).
    static void resetTrace();

    JDocument() = default;

private:
    void init(const rt::Value& e);

    static std::shared_ptr<rt::TextField> _traceText;
    static std::shared_ptr<rt::Sprite> sprite;
};

}  // namespace marbek

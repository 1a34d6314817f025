/*
 * Builds a demo scene on the stage from small helpers: a text-field maker, a soft bubble bitmap
 * drawn pixel by pixel, a five-pointed star shape, a clip that turns that star, rounded button
 * faces and a short WAV tone made in memory. startDemo lays everything out in a 640-unit-wide
 * scene scaled to the stage width and measures bottom elements from the scaled stage height. One
 * tap handler, shared by the touch and click listeners, counts taps in shared state, plays the
 * tone and rewrites the counter text.
 */
#include "Demo.h"

#include <cmath>
#include <numbers>
#include <string>

#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/GlowFilter.h"
#include "rt/display/MovieClip.h"
#include "rt/display/MouseEvent.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Stage.h"
#include "rt/display/TextField.h"
#include "rt/display/TouchEvent.h"
#include "rt/media/Sound.h"
#include "rt/system/Device.h"
#include "rt/system/Multitouch.h"

namespace marbek::app {

namespace {

// A line of text; with a width, aligned within a box of that width.
std::shared_ptr<rt::TextField> label(const std::string& text, double size, uint32_t color, bool bold = false,
                                     double width = 0, const std::string& align = "center") {
    auto f = rt::TextField::make();
    rt::TextFormat fmt;
    fmt.font = "_sans";
    fmt.size = size;
    fmt.color = color;
    fmt.bold = bold;
    // Alignment only means something inside a fixed box, so a field without a width is always
    // left-aligned.
    fmt.align = width > 0 ? align : "left";
    f->setDefaultTextFormat(fmt);
    f->setSelectable(false);
    f->setMouseEnabled(false);
    if (width > 0) {
        // The box height comes from the text, so the text goes in before the box is sized; 4 units
        // are added to the measured text height.
        f->setText(text);
        f->setBoxSize(width, f->textHeight() + 4);
    } else {
        // Auto size is set before the text so the field sizes itself to it.
        f->setAutoSize("left");
        f->setText(text);
    }
    return f;
}

// A round, soft-edged bubble of colour, made pixel by pixel.
std::shared_ptr<rt::BitmapData> bubble(int size, uint32_t rgb) {
    auto bd = rt::BitmapData::make(size, size, true, 0);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre, measured at pixel centres and scaled so 1 is the rim;
            // pixels at or beyond it stay fully transparent.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            if (d >= 1) continue;
            // The highlight peaks at 0.7 of the radius on both axes, up and left of the centre,
            // and fades to nothing one radius away from that point.
            const double light = std::max(0.0, 1 - std::hypot(x + 0.5 - r * 0.7, y + 0.5 - r * 0.7) / r);
            // Moves a channel toward 255 by up to 80 % of the light, so the brightest spot is
            // nearly white.
            auto mix = [&](uint32_t c) { return uint32_t(std::min(255.0, c + (255 - c) * light * 0.8)); };
            // Opaque inside and fading over the outer sixth of the radius: at d = 0.9, (1 - 0.9) *
            // 6 = 0.6 gives alpha 153.
            const uint32_t a = uint32_t(255 * std::min(1.0, (1 - d) * 6));
            bd->setPixel32(x, y, (a << 24) | (mix((rgb >> 16) & 0xff) << 16) | (mix((rgb >> 8) & 0xff) << 8) |
                                     mix(rgb & 0xff));
        }
    return bd;
}

// A five-pointed star centred on the origin, outlined in 3-unit white.
std::shared_ptr<rt::Shape> star(double outer, double inner, uint32_t color) {
    auto s = rt::Shape::make();
    auto g = s->graphics();
    g->lineStyle(3, 0xFFFFFF);
    g->beginFill(color);
    for (int i = 0; i <= 10; ++i) {
        // Steps of 36 degrees starting straight up; even steps take the outer radius, odd ones the
        // inner, and step 10 comes back to the first point.
        const double a = i * std::numbers::pi / 5 - std::numbers::pi / 2;
        const double r = i % 2 ? inner : outer;
        if (i == 0) g->moveTo(r * std::cos(a), r * std::sin(a));
        else g->lineTo(r * std::cos(a), r * std::sin(a));
    }
    g->endFill();
    return s;
}

// A movie clip of 36 frames that turns its star a full circle.
std::shared_ptr<rt::MovieClip> turningStar() {
    auto timeline = std::make_shared<rt::Timeline>();
    for (int i = 0; i < 36; ++i) {
        // 10 degrees a frame, so 36 frames make 360; the matrix values are a pure rotation with no
        // translation.
        const double a = i * std::numbers::pi / 18;
        // Every frame gets a star of its own from the factory.
        timeline->addFrame().place(1, [] { return star(90, 40, 0xFFB300); }).at(
            {std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0});
    }
    auto clip = rt::MovieClip::make();
    clip->setTimeline(timeline);
    clip->play();
    return clip;
}

std::shared_ptr<rt::Sprite> buttonFace(uint32_t color, double w, double h, const std::string& text) {
    auto face = rt::Sprite::make();
    face->graphics()->beginFill(color);
    face->graphics()->drawRoundRect(0, 0, w, h, 40);
    face->graphics()->endFill();
    // With the face's width the label centres the text across the face; the y offset centres it
    // vertically.
    auto t = label(text, 34, 0xFFFFFF, true, w);
    t->setY((h - t->height()) / 2);
    face->addChild(t);
    return face;
}

// A short bell tone as a WAV file in memory.
std::vector<uint8_t> toneWav() {
    // Mono 16-bit PCM at 22050 Hz for a sixth of a second: 3675 samples, 7350 data bytes.
    const int rate = 22050, samples = rate / 6;
    std::vector<uint8_t> b;
    // Writes the low n bytes of v, least significant first, as WAV requires.
    auto put = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 36 header bytes plus the data, 36 + 7350 = 7386.
    put(36 + samples * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // fmt chunk: 16 bytes long, format 1 (PCM), one channel, the rate, byte rate rate * 2 = 44100,
    // block align 2, 16 bits a sample.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(samples * 2, 4);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate, fade = 1 - double(i) / samples;
        // An 880 Hz tone with a 1320 Hz partial; the peak of 0.8 times 20000 stays inside the
        // 16-bit range.
        const double v = std::sin(2 * std::numbers::pi * 880 * t) * 0.6 + std::sin(2 * std::numbers::pi * 1320 * t) * 0.2;
        // The fade is squared so the tone dies away quickly; the int16 cast keeps negative samples
        // in two's complement, whose low two bytes put writes.
        put(uint32_t(int16_t(v * fade * fade * 20000)), 2);
    }
    return b;
}

}  // namespace

void startDemo(std::shared_ptr<rt::Stage> stage) {
    stage->setScaleMode("noScale");
    stage->setAlign("TL");
    stage->setFrameRate(60);
    stage->setColor(0xFCE4EC);
    rt::Multitouch::setInputMode(rt::MultitouchInputMode::TOUCH_POINT);

    const double W = stage->stageWidth(), H = stage->stageHeight();
    // Example: a 1280 by 1920 stage gives u = 2, and h below is 960 scene units.
    const double u = W / 640;  // the scene is laid out for a 640 px wide screen

    auto scene = rt::Sprite::make();
    scene->setScaleX(u);
    scene->setScaleY(u);
    stage->addChild(scene);
    // Stage height in scene units; the star, note, button, counter and footer are placed against
    // it so they follow the screen's height.
    const double h = H / u;

    auto bg = rt::Shape::make();
    bg->graphics()->beginFill(0xF8BBD0);
    bg->graphics()->drawRect(0, 0, 640, 150);
    bg->graphics()->endFill();
    bg->graphics()->beginFill(0xFFFFFF, 0.6);
    bg->graphics()->drawRoundRect(30, 190, 580, 330, 48);
    bg->graphics()->endFill();
    scene->addChild(bg);

    auto title = label("Marbek 换装", 56, 0x880E4F, true, 640);
    title->setY(28);
    scene->addChild(title);
    auto subtitle = label("runtime demo · 运行时演示", 26, 0xAD1457, false, 640);
    subtitle->setY(100);
    scene->addChild(subtitle);

    // Bitmaps: as made, scaled smoothly, turned and translucent, tinted.
    auto bd = bubble(96, 0xE91E63);
    auto plain = rt::Bitmap::make(bd);
    plain->setX(60), plain->setY(220);
    // The third argument turns on smoothing for the scaled and the rotated copies, while the plain
    // and tinted copies stay at their own size.
    auto big = rt::Bitmap::make(bd, "auto", true);
    big->setX(170), big->setY(205), big->setScaleX(1.3), big->setScaleY(1.3);
    auto turned = rt::Bitmap::make(bd, "auto", true);
    turned->setX(380), turned->setY(220), turned->setRotation(30), turned->setAlpha(0.6);
    auto tinted = rt::Bitmap::make(bd);
    tinted->setX(470), tinted->setY(220);
    rt::ColorTransformData blueTint;
    // Red and green are damped and 120 is added to blue, turning the pink bubble blue.
    blueTint.redMultiplier = 0.2, blueTint.greenMultiplier = 0.6, blueTint.blueOffset = 120;
    tinted->setColorTransform(blueTint);
    for (auto b : {plain, big, turned, tinted}) scene->addChild(b);

    auto coins = label("金币 Coins: 1200", 40, 0xF57F17, true);
    coins->setX(60), coins->setY(360);
    scene->addChild(coins);
    auto bonus = label("每日奖励 Daily bonus", 30, 0x6A1B9A);
    bonus->setX(60), bonus->setY(420);
    scene->addChild(bonus);

    auto clip = turningStar();
    clip->setX(320), clip->setY(h * 0.5 + 80);
    clip->setFilters(rt::Value(rt::Array::make({rt::Value(std::make_shared<rt::GlowFilter>(0xFF6F00, 0.8, 16, 16, 2))})));
    scene->addChild(clip);

    auto note = label("", 24, 0x4A148C, false, 560, "left");
    note->setWordWrap(true);
    note->setMultiline(true);
    note->setBoxSize(560, 90);
    note->setX(40), note->setY(h * 0.5 + 200);
    note->setText("点一下按钮会响一声。Tap the button: it plays a sound and counts the taps.");
    scene->addChild(note);

    const double bw = 360, bh = 96;
    // Up, over and down faces differ only in colour; the last face carries no text.
    auto button = rt::SimpleButton::make(buttonFace(0xD81B60, bw, bh, "点我 Tap me"),
                                         buttonFace(0xEC407A, bw, bh, "点我 Tap me"),
                                         buttonFace(0x880E4F, bw, bh, "点我 Tap me"), buttonFace(0, bw, bh, ""));
    button->setX((640 - bw) / 2), button->setY(h - 260);
    scene->addChild(button);

    auto counter = label("点击次数 Taps: 0", 30, 0x880E4F, false, 640);
    counter->setY(h - 140);
    scene->addChild(counter);

    const rt::DeviceProfile& device = rt::currentDevice();
    auto footer = label(device.name + " · " + std::to_string(device.screenWidth) + " x " +
                            std::to_string(device.screenHeight) + " · " + device.language,
                        22, 0x9E9E9E, false, 640);
    footer->setY(h - 60);
    scene->addChild(footer);

    auto tone = rt::Sound::fromBytes(toneWav(), "tone");
    // Held by pointer so the count lives in the handler shared by both listeners.
    auto taps = std::make_shared<int>(0);
    // Only a weak reference goes into the handler, so it keeps nothing of the counter alive; once
    // the field is gone the text update is skipped.
    std::weak_ptr<rt::TextField> weakCounter = counter;
    auto onTap = rt::fn([tone, taps, weakCounter](rt::Event&) {
        ++*taps;
        tone->play();
        if (auto c = weakCounter.lock()) c->setText("点击次数 Taps: " + std::to_string(*taps));
        rt::traceLine("demo: tap " + std::to_string(*taps));
    });
    // Touch devices tap, the desktop clicks.
    button->addEventListener(rt::TouchEvent::TOUCH_TAP, onTap);
    button->addEventListener(rt::MouseEvent::CLICK, onTap);
}

}  // namespace marbek::app

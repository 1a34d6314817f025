// The shop: its screen, one item cell, and the buy and description dialogs.
#include <cmath>

#include "art/Catalogue.h"
#include "libs/ui1/Views.h"

namespace artgen::views {

using namespace ui;

namespace {

// The card is 144 x 212 on a 218-px surface, which leaves room for the shadow offset 1 px right
// and 5 px down. ShopItemView places the card at (-72, -82), which puts the glow centre (72, 82)
// on the cell's origin, where ctn sits.
Surface cellCard() {
    const int w = 144, h = 212;
    Surface s = newSurface(w, h + 6);
    Ctx cr(s);
    roundRect(cr, 3, 7, w - 6, h - 4, 22);
    setColour(cr, 0x4a1a3a, 0.2);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 4, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0, 0xffffff);
    addStop(g, 1, 0xfff0f6);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, 0xffb3cc);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    softGlow(cr, w / 2.0, 82, 80, 0xffe6f0, 0.9);
    return s;
}

// Centres one line vertically by its measured height. When the text is taller than h, the offset
// is clamped to 0, so it starts at the top instead of above the surface.
Surface textPicture(const std::string& text, int w, int h, double size, uint32_t colour, bool bold = true) {
    Surface s = newSurface(w, h);
    Ctx cr(s);
    TextLook t;
    t.size = size;
    t.bold = bold;
    t.colour = colour;
    double tw, th;
    measureText(text, t, tw, th);
    drawText(cr, text, 0, std::max(0.0, (h - th) / 2.0), w, t);
    return s;
}

Surface warningBanner(const std::string& text, int w, int h) {
    Surface s = newSurface(w, h + 6);
    Ctx cr(s);
    glossyPanel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, 0xff9a9a, 0xe8304a, 0xb81a30, 3);
    TextLook t;
    t.size = h * 0.42;
    t.bold = true;
    t.colour = 0xffffff;
    t.outline = 2;
    t.outlineColour = 0xa01028;
    double tw, th;
    measureText(text, t, tw, th);
    drawText(cr, text, 0, (h - th) / 2.0, w, t);
    return s;
}

// A 190-px round plate. At (225, 255) in ItemDescribeView its centre is (320, 350), the same point
// as the describe.ctn holder.
Surface iconPlate() {
    Surface s = newSurface(190, 190);
    Ctx cr(s);
    softGlow(cr, 95, 95, 95, 0xffd6e6, 0.9);
    ellipsePath(cr, 95, 95, 80, 80);
    setColour(cr, 0xffffff);
    cairo_fill_preserve(cr);
    setColour(cr, 0xffb3cc);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return s;
}

}  // namespace

void addShopViews(Builder& b) {
    using namespace marbek::art::layout;
    // ---- ShopView: the page the categories and the cells are laid on
    {
        auto l = b.layer();
        l.image(screenBackdrop("时尚商店", 0xff8fb8), 0, 0, "", "shop.backdrop");
        // The 200-px coin pill spans x 428 to 628, and moneyText sits inside it from 478 to 622.
        l.image(coinPill(200, 52), 428, 8, "", "shop.coins");
        l.image(pagePill(kPink, kPinkDeep), 240, 756, "", "shop.pages");
        l.text("moneyText", TextBox{478, 14, 144, 40, "0", 26, 0xffffff, true, "center"});
        l.text("pageText", TextBox{262, 762, 116, 38, "", 26, kPinkDeep, true, "center"});
        placeButton(b, l, "btn_back", roundButton(Picto::Back, 56, kCandyPink, ""), 8, 2);
        b.clip("ShopView", {l.take()}, true);
    }
    // ---- ShopItemView: centred on its grid point, like the icon it holds
    {
        auto tagFace = b.layer();
        tagFace.image(priceTag(124, 42), -62, -21, "", "cell.price");
        tagFace.text("moneyText", TextBox{-28, -18, 84, 34, "", 24, 0x8a4a00, true, "center"});
        auto ownedFace = b.layer();
        ownedFace.image(ownedMark(124, 42), -62, -21, "", "cell.owned");
        // A two-frame private clip: frame 0 shows the price tag with its moneyText, frame 1 the
        // owned mark. Both are centred on the clip's origin, which buy places 100 px below the
        // cell's origin.
        std::string buy = b.clip(b.privateName("cell.buy"), {tagFace.take(), ownedFace.take()}, false);

        auto l = b.layer();
        l.image(cellCard(), -72, -82, "", "cell.card");
        l.symbol(emptyClip(b, "cell.ctn"), 0, 0, "ctn");
        l.symbol(buy, 0, 100, "buy");
        b.clip("ShopItemView", {l.take()}, true);
    }
    // ---- ItemBuyView
    {
        auto l = b.layer();
        l.shape(dimShape());
        l.image(panel(480, 340, "购买"), 80, 280, "", "buy.panel");
        l.image(textPicture("确定要购买这件服饰吗？", 420, 60, 28, kText), 110, 370, "", "buy.question");
        // Wrapping the banner in a one-frame clip makes the warning an instance named notMoney
        // rather than a bare picture.
        l.symbol(pictureClip(b, "buy.notMoney", {warningBanner("金币不足，快去赚金币吧！", 400, 54)}, 0, 0), 120, 446,
                 "notMoney");
        // Cancel spans x 350 to 530 and buy spans 110 to 290, both inside the panel's 80 to 560.
        placeButton(b, l, "btn_no", pillButton("取消", 180, 72, kCandyGrey, true, Picto::Cross), 350, 526);
        placeButton(b, l, "btn_yes", pillButton("购买", 180, 72, kCandyPink, true, Picto::Check), 110, 526);
        b.clip("ItemBuyView", {l.take()}, true);
    }
    // ---- ItemDescribeView
    {
        auto l = b.layer();
        l.shape(dimShape());
        l.image(panel(460, 500, "服饰介绍"), 90, 190, "", "describe.panel");
        l.image(iconPlate(), 225, 255, "", "describe.plate");
        l.text("describeText", TextBox{125, 462, 390, 170, "", 24, kText, false, "center", true});
        l.image(textPicture("轻触任意处关闭", 300, 30, 18, 0xc07a98, false), 170, 646, "", "describe.hint");
        l.symbol(emptyClip(b, "describe.ctn"), 320, 350, "ctn");
        b.clip("ItemDescribeView", {l.take()}, true);
    }
}

}  // namespace artgen::views

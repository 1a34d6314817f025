#pragma once
// The views of 1_UI.swf, one builder per screen family, and the helpers they
// share. Positions here are the ones the screens rely on (see the catalogue's
// layout facts); everything else is art.
#include <string>

#include "lib/Builder.h"
#include "paint/UiKit.h"

namespace artgen::views {

// A private button symbol from its up picture (down = pressed), with the
// picture's top-left corner at the button's origin.
std::string buttonSymbol(Builder& b, const std::string& hint, const Surface& up);
// Places a button under an instance name with its top-left corner at (x, y).
void placeButton(Builder& b, Builder::Layer& l, const std::string& name, const Surface& up, double x, double y);
// A full-screen backdrop for the shop and the lists: 640 x 1136 with a title band.
Surface screenBackdrop(const std::string& title, uint32_t tint);
// The page indicator under a paged list: a pill with swipe arrows.
Surface pagePill(uint32_t rim, uint32_t arrows);
// An empty private clip (a holder the game fills), returned by name.
std::string emptyClip(Builder& b, const std::string& hint);
// A private clip whose frames are single pictures at (x, y).
std::string pictureClip(Builder& b, const std::string& hint, const std::vector<Surface>& frames, double x, double y);

void addStartView(Builder& b);
void addGameView(Builder& b);
void addShopViews(Builder& b);     // ShopView, ShopItemView, ItemBuyView, ItemDescribeView
void addListViews(Builder& b);     // TaskView, TaskDescribeView, TaskInfoView, AchievementView, AchievementDescribeView
void addPanelViews(Builder& b);    // ShareGameView, SharePhotoView, ADView, ClothingTypeCtn
void addEffects(Builder& b);       // Effect_Buy, Effect_Photo
// The one-shot sparkle over the model, shared by GameView's "effect".
std::string modelSparkleClip(Builder& b);

}  // namespace artgen::views

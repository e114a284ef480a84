// The client's drawing: its cel scaled by depth with the tutorial marker and the hover pass, the
// mood face with the patience bar, and the order bubble with one icon per open item.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Color.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubDrawing.h"
#include "game/data/TXML_params.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// The marker offsets are taken from the middle of the client's rectangle, leftward and upward, so
// the marker stays attached to the client whatever its size.
constexpr std::int32_t kMarkerDx = 27;
constexpr std::int32_t kMarkerDy = 72;
constexpr std::int32_t kHighlightAlpha = 170;
// The mood face is placed this many pixels lower than directly on top of the client's rectangle,
// so the two overlap. DrawMood and DrawOrderBubble must use the same value or the bubble drifts
// off the face.
constexpr std::int32_t kFaceLift = 7;
// Serves as the full width of the patience bar and as the scale onto which the wait is mapped, so
// the bar shrinks in at most 26 steps.
constexpr std::int32_t kBarWidth = 26;
constexpr std::int32_t kBarDx = 26;
constexpr std::int32_t kBarDy = 10;
constexpr std::int32_t kBubbleLift = 8;
constexpr std::int32_t kShowerIconDrop = 3;

// The current value of a tween channel, truncated; 0 when the tween lacks it.
std::int32_t ChannelValue(const TweenEffect* tween, std::size_t channel) {
  if (tween == nullptr || tween->mChannels.size() <= channel) return 0;
  return TruncFloat(tween->mChannels[channel].mValue);
}

// One channel with keys is enough. DrawMood asks this to decide whether the face still has to be
// given its preset.
bool HasKeys(const TweenEffect& tween) {
  for (const TweenChannel& channel : tween.mChannels)
    if (channel.HasKeys()) return true;
  return false;
}

}  // namespace

// Paints from back to front: tutorial marker, cel, hover pass, mood face with bar, order bubble.
// Besides painting it changes the client: it applies the scale, uses up mirrorNextFrame and sets
// showOrder, so skipping a frame also skips those updates.
void Client::Draw(Graphics& g) {
  if (state == kGone || !visible) return;
  g.PushState();
  const std::int32_t code = GetAnimState();
  PlumoImage* picture = GetStateImage(code);
  if (picture == nullptr) {
    // The early return has to balance the PushState above, and it leaves mirrorNextFrame set for
    // the next frame that has a picture.
    g.PopState();
    return;
  }
  float left = 0.0f;
  float top = 0.0f;
  if (tutorialMarker && gameSystem::tutorial::Instance().IsActive()) {
    FootToTopLeft(left, top);
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, markerAlpha));
    g.DrawImage(tutorialMarkerImage.Get(), TruncFloat(left + offsetX) + width / 2 - kMarkerDx,
                TruncFloat(top + offsetY) + height / 2 - kMarkerDy);
  }
  SetScale(scale);
  // Needed even though the marker branch makes the same call: that branch is skipped outside the
  // tutorial, which leaves left and top at 0.
  FootToTopLeft(left, top);
  g.SetColorizeImages(true);
  g.SetColor(Color(255, 255, 255, 255));
  DrawCel(g, picture, left, top, frame, mirrorNextFrame);
  if (highlight) {
    // The same cel goes over itself additively, which brightens it without a second picture.
    // Normal mode must be back before the mood face and the bubble are drawn, or they would be
    // blended additively too.
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    g.SetColor(Color(255, 255, 255, kHighlightAlpha));
    DrawCel(g, picture, left, top, frame, mirrorNextFrame);
    g.SetDrawMode(DRAWMODE_NORMAL);
  }
  g.SetColorizeImages(false);
  // The mirror flag is good for one drawn frame. It is cleared only here because both DrawCel
  // calls above have to see the same value.
  mirrorNextFrame = false;
  g.SetFont(FONT_ARIAL_12);
  g.SetColor(Color(0, 0, 0, 255));

  FootToTopLeft(left, top);
  const Rect r(TruncFloat(left + offsetX), TruncFloat(top + offsetY), width, height);
  DrawMood(g, r, scale);
  // Worked out anew in each frame that gets this far, so a value set elsewhere, as TakeOrder does,
  // lasts only until then. leavingAngry hides the bubble without touching the flag.
  showOrder = state != kWalkingOut && state != kWalkingIn;
  if (showOrder && !leavingAngry) DrawOrderBubble(g, order.get(), r, scale);
  g.PopState();
}

// Cels are counted along a row and then downwards: in a picture of 4 by 4, cel 6 is row 1, column
// 2. A negative cel, one past the last row or a picture without a grid draws nothing.
void Client::DrawCel(Graphics& g, PlumoImage* picture, float px, float py, std::int32_t cel,
                     bool mirror) {
  if (picture == nullptr) return;
  const std::int32_t rows = picture->GetNumRows();
  const std::int32_t columns = picture->GetNumCols();
  if (rows < 1 || columns < 1 || cel < 0) return;
  const std::int32_t row = cel / columns;
  const std::int32_t column = cel % columns;
  if (row >= rows) return;
  const std::int32_t w = picture->GetWidth();
  const std::int32_t h = picture->GetHeight();
  const std::int32_t celWidth = w / columns;
  const std::int32_t celHeight = h / rows;
  // Multiplying before dividing keeps the rounding error from adding up over the columns: with a
  // width of 102 and 4 columns, column 3 starts at 306 / 4 = 76, where 3 * 25 would give 75.
  const Rect src(column * w / columns, row * h / rows, celWidth, celHeight);
  const float sx = mirror ? -scale : scale;
  const float sy = scale;
  Transform transform;
  transform.Scale(scale, scale);
  if (mirror) transform.Scale(-1.0f, 1.0f);
  // Half the scaled cel is added to get from the top left corner to the middle: a cel 100 wide at
  // scale 0.8 moves 40 to the right. The absolute value drops the sign of sx, so a mirrored cel
  // stays in place.
  g.DrawImageTransform(picture, transform, src,
                       px + std::fabs(0.5f * static_cast<float>(celWidth) * sx),
                       py + std::fabs(0.5f * static_cast<float>(celHeight) * sy));
}

void Client::SetMoodTweenPosition(std::int32_t px, std::int32_t py,
                                  SharedItemRef<PlumoImage> picture) {
  (void)picture;
  if (!moodTween) return;
  moodTween->mX = px;
  moodTween->mY = py;
}

// Makes one pass per heart, and just the pass whose index equals bonusSmiles gets a bar picture.
// Setup makes that the last pass: 3 hearts give bonusSmiles 2, so passes 0 and 1 end after the
// face.
void Client::DrawMood(Graphics& g, const Rect& r, float depthScale) {
  (void)depthScale;
  if (state == kAtDoor || state == kStrolling || state == kWalkingIn || state == kWalkingAway)
    return;
  if (!moodTween) return;
  const ClientsManager* manager = Manager();
  // A moving client hides its face except in kLeavingClub. Position and preset below are still
  // kept up while it is hidden, so the face is ready once it shows.
  const bool shown =
      (!moving && state != kStrolling && state != kWalkingOut) || state == kLeavingClub;
  for (std::int32_t i = 0; i < hearts; ++i) {
    const SharedItemRef<PlumoImage> barFace =
        i == bonusSmiles ? GetMoodImage(false) : SharedItemRef<PlumoImage>();
    // The transition is released from the drawing, even while the face is hidden, but not in the
    // states that return above.
    if (pendingTransition && !transitionReady) transitionReady = true;
    PlumoImage* face = moodTween->mImage.Get();
    SetMoodTweenPosition(r.x + r.width / 2 - ImageWidth(face) / 2,
                         r.y - ImageHeight(face) + kFaceLift, moodTween->mImage);
    if (!HasKeys(*moodTween)) moodTween->SetPreset6();
    if (!shown) continue;
    moodTween->Draw(&g, TweenEffect::kNoAlphaCap, 0, 0);
    PlumoImage* bar = barFace.Get();
    if (bar == nullptr) continue;
    std::int32_t w = kBarWidth;
    if (clientMoodLevel() != kDelighted) {
      // Full after every whole limit of wait, emptying from the right.
      if (patienceLimit < 1) continue;
      // With a limit of 200 and a wait of 50, 26 * 50 / 200 = 6.5 is cut to 6 and 20 pixels
      // remain; at 200 the remainder is 0 and the bar is full again. A negative wait gives a
      // negative remainder, which the clamp keeps from widening the bar.
      const std::int32_t used =
          TruncFloat(static_cast<float>(kBarWidth) * static_cast<float>(wait % patienceLimit) /
                     static_cast<float>(patienceLimit));
      w = std::clamp(kBarWidth - used, 0, kBarWidth);
    }
    if (w <= 0) continue;
    g.PushState();
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, manager != nullptr ? manager->moodAlpha : 255));
    // mY holds only the resting position, so the bar adds the tween's vertical offset itself to
    // move along with the face.
    const std::int32_t lift = ChannelValue(moodTween.get(), TweenEffect::kOffsetY);
    g.DrawImage(bar, moodTween->mX + kBarDx, moodTween->mY + lift + kBarDy,
                Rect(0, 0, w, bar->GetHeight() - 1));
    g.PopState();
  }
}

void Client::DrawOrderBubble(Graphics& g, const Order* shown, const Rect& r, float depthScale) {
  (void)depthScale;
  PlumoImage* face = moodTween ? moodTween->mImage.Get() : nullptr;
  const std::int32_t bx = r.x + r.width / 2 - ImageWidth(face) / 2;
  const std::int32_t by = r.y - ImageHeight(face) + kFaceLift;
  const float cx = static_cast<float>(bx) + static_cast<float>(ImageWidth(face)) * 0.5f;

  // The number of open items, not the size of the order, picks both the background (the second
  // from three on) and the set of icon points.
  std::size_t open = 0;
  if (shown != nullptr)
    for (const OrderItem& item : *shown)
      if (item.open) ++open;
  PlumoImage* background = open > 2 ? orderBackground2.Get() : orderBackground1.Get();
  const float bgX = cx - static_cast<float>(ImageWidth(background) / 2);
  // The bubble stands on the face and overlaps it by kBubbleLift: with the face's top at 200 and a
  // background 90 high, it starts at 200 - 90 + 8 = 118.
  const std::int32_t bgY = TruncFloat(static_cast<float>(by - ImageHeight(background)) +
                                      static_cast<float>(kBubbleLift));

  g.PushState();
  const std::vector<TXML_params::Point>* points = nullptr;
  // Entry n - 1 holds the points for n open items. With none open, or more than kMaxItems, points
  // stays null and the loop below draws no icon.
  if (params != nullptr && open >= 1 && open <= OrderItem::kMaxItems)
    points = &params->ordersNum[open - 1];
  if (shown != nullptr && !shown->empty()) g.DrawImage(background, TruncFloat(bgX), bgY);

  // k counts drawn icons while j walks the order, so closed items leave no gap: with the first of
  // three items closed, the third has j = 2 but takes point and tween 1.
  std::size_t k = 0;
  for (std::size_t j = 0; shown != nullptr && j < shown->size(); ++j) {
    const OrderItem& item = (*shown)[j];
    if (!item.open) continue;
    // Only as many icons as the bubble has animations and points for.
    if (points == nullptr || k >= points->size() || k >= iconTweens.size()) break;
    // The alpha of the item's own animation while it has one, else of the drawing one.
    const TweenEffect* alphaTween =
        j < iconTweens.size() ? iconTweens[j].get() : iconTweens[k].get();
    const std::int32_t a = ChannelValue(alphaTween, TweenEffect::kAlpha);
    TweenEffect& icon = *iconTweens[k];
    const std::int32_t type = item.deviceType;
    // A type outside the icon table gets an empty picture but still takes up its point.
    icon.mImage = type >= 0 && type < kDeviceTypes ? orderIcons[static_cast<std::size_t>(type)]
                                                   : SharedItemRef<PlumoImage>();
    const TXML_params::Point& at = (*points)[k];
    icon.mX = TruncFloat(static_cast<float>(at.x) + bgX);
    // iconLift is the last vertical target of the icon animation, as read by InitTweens; taking it
    // off here offsets the lift that the animation ends with.
    icon.mY = TruncFloat(static_cast<float>(bgY - iconLift)) + at.y +
              (type == kShower ? kShowerIconDrop : 0);
    icon.mPivotX = icon.mPivotY = ImageWidth(icon.mImage.Get()) / 2;
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 255, 255, a));
    icon.Draw(&g, TweenEffect::kNoAlphaCap, 0, 0);
    ++k;
  }
  g.PopState();
  g.SetColor(Color(0, 0, 0, 255));
}

}  // namespace Plumo

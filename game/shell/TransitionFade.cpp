/*
 * Fades to a solid colour and back by stepping an alpha value on a count of updates. BeginCover
 * starts at 0 and BeginReveal at 255; covering turns into revealing by itself, and a finished fade
 * removes itself one step later.
 */
#include "game/shell/TransitionFade.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "game/shell/TransitionListener.h"

namespace Transitions {

namespace {
constexpr std::int32_t kFull = 255;
// The fill reaches this far past the left and right screen edges.
constexpr std::int32_t kSideMargin = 100;
}  // namespace

TransitionFade::TransitionFade(std::int32_t step, const Plumo::Color& color,
                               TransitionListener* listener)
    : TransitionWidget(step, color, listener) {
  // The fill runs past the widget's sides, which clipping would cut off.
  mClip = false;
}

void TransitionFade::Update() {
  Widget::Update();
  if (mUpdateCount % kUpdatesPerStep != 0) return;
  MarkDirty();
  switch (mPhase) {
    case kCovering:
      // With a step of 50 the alpha climbs to 250 in five steps; the sixth gives 300, which is cut
      // to 255 and starts the reveal.
      mAlpha += mStep;
      if (mAlpha >= kFull) {
        mAlpha = kFull;
        MarkDirty();
        // The reveal is set up before the listener is told, so a call the listener makes back into
        // this fade isn't overwritten.
        BeginReveal(mTag);
        if (mListener != nullptr) mListener->OnTransition();
      }
      break;
    case kRevealing:
      mAlpha -= mStep;
      if (mAlpha <= 0) {
        mAlpha = 0;
        mPhase = kFinished;
      }
      break;
    default:
      // Queued for deletion on the way out; nothing of this widget is touched afterwards.
      if (mParent != nullptr) mParent->RemoveWidget(this);
      break;
  }
}

void TransitionFade::Draw(Plumo::Graphics* g) {
  g->SetColor(Plumo::Color(mColor.GetRed(), mColor.GetGreen(), mColor.GetBlue(),
                           std::min(mAlpha + mStep, kFull)));
  g->FillRect(-kSideMargin, 0, mWidth + 2 * kSideMargin, mHeight);
}

void TransitionFade::BeginCover(std::int32_t tag) {
  mTag = tag;
  mAlpha = 0;
  mPhase = kCovering;
}

void TransitionFade::BeginReveal(std::int32_t tag) {
  mTag = tag;
  mAlpha = kFull;
  mPhase = kRevealing;
}

}  // namespace Transitions

/*
 * Plays a queue of logos as a small state machine: Update moves the front logo through fade-in,
 * hold and fade-out, and Draw paints it centred on black with the current alpha. Both the end of a
 * fade-out and Skip drop the front logo, and once the queue is empty Close has the Stage close its
 * top actor.
 */
#include "game/shell/DevPubWidget.h"

#include <utility>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/Stage.h"

namespace GameScreens {

DevPubWidget::DevPubWidget() {
  if (Plumo::gApp) Plumo::gApp->SetCursor(Plumo::PlumoAppBase::kNoCursor);
}

DevPubWidget::~DevPubWidget() = default;

void DevPubWidget::AddedToManager(Plumo::WidgetManager* m) {
  Widget::AddedToManager(m);
  if (Plumo::gApp) Resize(0, 0, Plumo::gApp->GetWidth(), Plumo::gApp->GetHeight());
  if (m) m->SetFocus(this);
}

void DevPubWidget::RemovedFromManager(Plumo::WidgetManager* m) {
  mLogos.clear();
  Widget::RemovedFromManager(m);
  if (Plumo::gApp) Plumo::gApp->QueueForDeletion(this);
}

void DevPubWidget::AddLogo(Plumo::SharedItemRef<Plumo::PlumoImage> logo) {
  mLogos.push_back(std::move(logo));
}

void DevPubWidget::Close() {
  mClosing = true;
  mState = kFinished;
  GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kNoTransition);
}

void DevPubWidget::Update() {
  Widget::Update();
  // With 15 alpha per step, a fade from 0 to 255 takes 17 steps, which is 85 updates.
  if (mUpdateCount % kUpdatesPerStep != 0) return;
  ++mTicks;
  switch (mState) {
    case kFadingIn:
      mAlpha += kAlphaStep;
      if (mAlpha >= 255) {
        mAlpha = 255;
        mState = kHolding;
        mTicks = 0;
      }
      break;
    case kHolding:
      // The tick count was cleared when the fade-in ended, so a hold lasts 15 steps, or 75
      // updates.
      if (mTicks >= kHoldSteps) mState = kFadingOut;
      break;
    case kFadingOut:
      mAlpha -= kAlphaStep;
      if (mAlpha <= 0) {
        mAlpha = 0;
        if (!mLogos.empty()) mLogos.pop_front();
        if (!mLogos.empty()) {
          mState = kFadingIn;
        } else {
          Close();
        }
      }
      break;
    default:
      break;
  }
  MarkDirty();
}

void DevPubWidget::Draw(Plumo::Graphics* g) {
  g->SetShowEdgeImages(false);
  g->SetColor(Plumo::Color(0, 0, 0, 255));
  g->FillRect(0, 0, mWidth, mHeight);
  Plumo::PlumoImage* logo = mLogos.empty() ? nullptr : mLogos.front().Get();
  if (!logo) return;
  g->PushState();
  g->SetColor(Plumo::Color(255, 255, 255, mAlpha));
  g->SetColorizeImages(true);
  g->DrawImage(logo, (mWidth - logo->GetWidth()) / 2, (mHeight - logo->GetHeight()) / 2);
  g->PopState();
}

void DevPubWidget::KeyDown(std::int32_t key) {
  (void)key;
  Skip(0, 0);
}

void DevPubWidget::Skip(std::int32_t x, std::int32_t y) {
  (void)x;
  (void)y;
  if (mClosing) return;
  mTicks = 0;
  mAlpha = 0;
  if (!mLogos.empty()) mLogos.pop_front();
  if (!mLogos.empty()) {
    // During a fade-out the closing is left to Update: alpha is now 0, so its next step gives -15,
    // finds no logo and closes.
    mState = kFadingIn;
  } else if (mState != kFadingOut) {
    Close();
  }
}

}  // namespace GameScreens

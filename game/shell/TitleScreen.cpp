/*
 * Plays the loading animation until SetReady is called, then closes itself through the Stage.
 * Update and Draw meet in mReadyDrawn: a Draw after SetReady sets it, and the next Update starts
 * the close.
 */
#include "game/shell/TitleScreen.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/shell/Stage.h"

namespace Plumo {

TitleScreen::TitleScreen(GameApp* app) : mApp(app) {}

TitleScreen::~TitleScreen() { mAnimation.Release(); }

void TitleScreen::CreateContent() { mAnimation.Load(); }

void TitleScreen::SetReady() { mReady = true; }

void TitleScreen::RemovedFromManager(WidgetManager* m) { Widget::RemovedFromManager(m); }

void TitleScreen::Update() {
  Widget::Update();
  MarkDirty();
  mAnimation.Step();
  // Waiting for mReadyDrawn gets a ready frame drawn before the fade starts; mClosing keeps later
  // updates from asking the Stage again.
  if (mReady && mReadyDrawn && !mClosing) {
    mClosing = true;
    ButtonDepress(kCloseButton);
  }
}

void TitleScreen::ButtonDepress(std::int32_t id) {
  if (id == kCloseButton)
    GameTheater::Stage::Instance().CloseTopActor(0, GameTheater::Stage::kFade);
}

void TitleScreen::Draw(Graphics* g) {
  g->SetShowEdgeImages(true);
  if (gApp) gApp->SetCursor(PlumoAppBase::kNoCursor);
  g->SetColor(Color(0, 0, 0, 255));
  g->FillRect(0, 0, mWidth, mHeight);
  mAnimation.DrawBackground(g);
  if (mReady) mReadyDrawn = true;
  mAnimation.DrawCellAndText(g);
  DeferOverlay(0);
}

}  // namespace Plumo

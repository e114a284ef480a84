/*
 * Covers the level's loading with an animated screen whose closing is a handshake between Update
 * and Draw. Joining the manager restarts the loading thread, LoadingCompleted sets mDone, a later
 * Draw turns that into mReady, and the next Update closes the actor.
 */
#include "game/shell/LoadThread.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

namespace Plumo {

LoadThread::LoadThread(GameManager* owner) : mOwner(owner) {
  TInstances& registry = TInstances::Instance();
  registry.LoadingOwner = TInstances::kLoadingForLevel;
  registry.LoadScreen = this;
  mAnimation.Load();
  if (gApp) Resize(0, 0, gApp->GetWidth(), gApp->GetHeight());
}

LoadThread::~LoadThread() {
  RemoveAllWidgets(true, false);
  mAnimation.Release();
  TInstances& registry = TInstances::Instance();
  // Deletion is deferred, so another loading screen may have registered meanwhile; its entry must
  // not be cleared.
  if (registry.LoadScreen == this) registry.LoadScreen = nullptr;
}

void LoadThread::AddedToManager(WidgetManager* m) {
  Widget::AddedToManager(m);
  if (m) m->SetFocus(this);
  if (gApp) gApp->SetCursor(0);
  // If the application is not a GameApp, no loading is started here.
  if (auto* app = dynamic_cast<GameApp*>(gApp)) app->RestartLoadingThread();
}

void LoadThread::RemovedFromManager(WidgetManager* m) {
  Widget::RemovedFromManager(m);
  if (gApp) gApp->QueueForDeletion(this);
}

void LoadThread::LoadLevelResources() { TResources::Instance().LoadLevel(); }

void LoadThread::LoadingCompleted() { mDone = true; }

void LoadThread::Update() {
  Widget::Update();
  mAnimation.Step();
  ++mElapsed;
  // mClosing lets the actor be closed only once, although updates may continue until the screen is
  // removed.
  if (mElapsed >= kMinimumTime && mDone && !mClosing && mReady) {
    mClosing = true;
    GameTheater::Stage::Instance().CloseTopActor(kLevelReady, GameTheater::Stage::kNoTransition);
  }
  MarkDirty();
}

void LoadThread::Draw(Graphics* g) {
  g->FillRect(0, 0, mWidth, mHeight);
  mAnimation.DrawBackground(g);
  // Readiness is granted while drawing, so a frame is drawn between the end of loading and the
  // close. If loading ends at update 40, the first draw after update 160 sets the flag and update
  // 161 closes the screen.
  if (mDone && !mReady && mElapsed >= kMinimumTime) mReady = true;
  mAnimation.DrawCellAndText(g);
  DeferOverlay(0);
}

void LoadThread::DrawOverlay(Graphics* g) {
  g->SetColor(Color(255, 255, 255));
  g->SetFont(FONT_ARIAL_11);
}

}  // namespace Plumo

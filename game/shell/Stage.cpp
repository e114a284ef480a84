#include "game/shell/Stage.h"

#include <utility>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/StageListener.h"
#include "game/shell/TransitionFade.h"

namespace GameTheater {

// Listeners may push and pop from inside their callbacks: no reference into the stack is held
// across a listener call, and the top is read again after each one.

Stage& Stage::Instance() {
  static Stage instance;
  return instance;
}

Stage::Stage() { mClip = false; }

Stage::~Stage() {
  // A fade still running must not call back into a Stage that is gone.
  if (mManager != nullptr) {
    for (Plumo::Widget* w : mManager->mChildren) {
      auto* fade = dynamic_cast<Transitions::TransitionWidget*>(w);
      if (fade != nullptr && fade->mListener == this) fade->mListener = nullptr;
    }
  }
  CloseAllActors();
}

void Stage::AddedToManager(Plumo::WidgetManager* m) {
  Widget::AddedToManager(m);
  Resize(ScreenRect());
}

void Stage::RemovedFromManager(Plumo::WidgetManager* m) {
  CloseAllActors();
  Widget::RemovedFromManager(m);
}

void Stage::Draw(Plumo::Graphics* g) {
  if (!mChildren.empty()) return;
  g->SetColor(mFadeColor);
  g->FillRect(0, 0, mWidth, mHeight);
}

void Stage::ShowActor(const std::wstring& name, Plumo::Widget* widget, StageListener* listener,
                      bool replaces, std::int32_t transition) {
  if (listener == nullptr) listener = dynamic_cast<StageListener*>(widget);
  mPendingActor = StageActor(name, widget, listener, replaces);
  if (transition != kNoTransition) {
    PendingOperation = kPushPending;
    StartTransition(transition);
  } else {
    PushPending();
  }
}

void Stage::CloseTopActor(std::int32_t result, std::int32_t transition) {
  if (mActors.empty()) return;
  mPendingResult = result;
  if (transition == kNoTransition) {
    PopActor(result);
    mPendingResult = -1;
  } else {
    PendingOperation = kPopTop;
    StartTransition(transition);
  }
}

void Stage::CloseActorsAbove(const std::wstring& name, std::int32_t result,
                             std::int32_t transition) {
  if (mActors.empty()) return;
  mPendingResult = result;
  mTargetName = name;
  if (transition == kNoTransition) {
    PopDownTo(name, result);
    mPendingResult = -1;
  } else {
    PendingOperation = kPopToTarget;
    StartTransition(transition);
  }
}

void Stage::PopDownTo(const std::wstring& name, std::int32_t result) {
  while (!mActors.empty() && mActors.back().GetName() != name) PopActor(result);
}

void Stage::PopActor(std::int32_t result) {
  if (mActors.empty()) return;
  const StageActor popped = mActors.back();
  mActors.pop_back();
  if (popped.GetWidget() != nullptr) RemoveWidget(popped.GetWidget());
  if (popped.GetListener() != nullptr)
    popped.GetListener()->OnActorClosed(popped.GetName(), result);
  if (!mActors.empty()) {
    const StageActor top = mActors.back();
    if (top.GetListener() != nullptr) top.GetListener()->OnActorResumed(top.GetName(), result);
  }
  if (popped.GetReplaces() && !mActors.empty()) RestoreCoveredWidgets();
}

void Stage::RestoreCoveredWidgets() {
  // Moved off the top, the last moved being the lowest.
  std::vector<StageActor> moved;
  while (!mActors.empty() && !mActors.back().GetReplaces()) {
    moved.push_back(mActors.back());
    mActors.pop_back();
  }
  if (!mActors.empty()) {
    if (Plumo::Widget* w = mActors.back().GetWidget()) AddWidget(w);
  }
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    if (it->GetWidget() != nullptr) AddWidget(it->GetWidget());
    mActors.push_back(*it);
  }
}

void Stage::PushActor(StageActor actor) {
  if (!mActors.empty()) {
    const StageActor top = mActors.back();
    if (top.GetListener() != nullptr) top.GetListener()->OnActorCovered(top.GetName());
  }
  mActors.push_back(actor);
  if (actor.GetListener() != nullptr) actor.GetListener()->OnActorOpened(actor.GetName());
  if (actor.GetWidget() != nullptr) {
    if (actor.GetReplaces()) RemoveAllWidgets(false, false);
    AddWidget(actor.GetWidget());
  }
}

void Stage::PushPending() {
  // Emptied first: a listener of the push may set a new pending actor.
  const StageActor actor = std::exchange(mPendingActor, StageActor());
  PushActor(actor);
}

void Stage::StartTransition(std::int32_t kind) {
  if (kind != kFade) return;
  if (mManager == nullptr) {
    // No tree to fade in: the change happens at once.
    OnTransition();
    return;
  }
  // The manager's tree owns it until it removes itself; the application then deletes it.
  mManager->AddWidget(new Transitions::TransitionFade(
      kFadeStep, Plumo::Color(0, 0, 0, Plumo::Color::kOpaque), this));
}

void Stage::OnTransition() {
  // Each operation is done once: a later fade that set none does nothing. Cleared first, as the
  // listeners told below may set up the next one.
  const std::int32_t operation = std::exchange(PendingOperation, kNothing);
  const std::int32_t result = std::exchange(mPendingResult, -1);
  switch (operation) {
    case kPopTop:
      PopActor(result);
      break;
    case kPopToTarget: {
      const std::wstring target = mTargetName;
      PopDownTo(target, result);
      break;
    }
    case kPushPending:
      PushPending();
      break;
    default:
      break;
  }
}

void Stage::ForgetListener(StageListener* listener) {
  for (StageActor& actor : mActors) {
    if (actor.GetListener() == listener) actor.SetListener(nullptr);
  }
  if (mPendingActor.GetListener() == listener) mPendingActor.SetListener(nullptr);
}

void Stage::CloseAllActors() {
  if (PendingOperation == kPushPending) {
    PendingOperation = kNothing;
    PushPending();
  }
  RemoveAllWidgets(false, false);
  while (!mActors.empty()) {
    const StageActor top = mActors.back();
    mActors.pop_back();
    if (top.GetListener() != nullptr) top.GetListener()->OnActorClosed(top.GetName(), kClosedAll);
  }
}

}  // namespace GameTheater

// The game's screen switcher: screens and dialogs are shown as named actors on a stack, their
// widgets become the Stage's children, their listeners hear them opened, covered, resumed and
// closed, and a push or pop can happen behind a black fade.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "framework/util/Color.h"
#include "framework/widgets/Widget.h"
#include "game/shell/StageActor.h"
#include "game/shell/TransitionListener.h"

namespace Plumo {
class GameManager;
}

namespace GameTheater {

class StageListener;

class Stage : public Plumo::Widget, public Transitions::TransitionListener {
 public:
  static constexpr std::int32_t kNoRequestedLevel = -10;
  // Transition kinds: an immediate change, or a fade.
  static constexpr std::int32_t kNoTransition = 0;
  static constexpr std::int32_t kFade = -1;
  // The result listeners hear when every actor is closed at once.
  static constexpr std::int32_t kClosedAll = -2;
  // What the next turning point does.
  static constexpr std::int32_t kPopTop = 0;
  static constexpr std::int32_t kPopToTarget = 1;
  static constexpr std::int32_t kPushPending = 2;
  static constexpr std::int32_t kNothing = 3;
  // The fade's alpha step.
  static constexpr std::int32_t kFadeStep = 25;

  // The program's one Stage, made on first use.
  static Stage& Instance();

  Stage();
  // Closes every actor still on the stack.
  ~Stage() override;

  void AddedToManager(Plumo::WidgetManager* m) override;
  // Closes every actor first.
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  // Only the empty Stage paints itself, in the fade colour.
  void Draw(Plumo::Graphics* g) override;

  // A null listener becomes the widget's own StageListener side, if it has one. The caller keeps
  // owning the widget.
  virtual void ShowActor(const std::wstring& name, Plumo::Widget* widget, StageListener* listener,
                         bool replaces, std::int32_t transition);
  virtual void CloseTopActor(std::int32_t result, std::int32_t transition);
  // Pops until the named actor is on top; a name not on the stack empties it.
  virtual void CloseActorsAbove(const std::wstring& name, std::int32_t result,
                                std::int32_t transition);
  virtual void PopActor(std::int32_t result);
  virtual void PushActor(StageActor actor);
  // Only kFade starts anything; without a widget manager the pending operation happens at once.
  virtual void StartTransition(std::int32_t kind);
  // Every listener hears its actor closed with kClosedAll, from the top down.
  virtual void CloseAllActors();
  virtual Plumo::Color GetFadeColor() { return mFadeColor; }
  virtual void SetFadeColor(const Plumo::Color& color) { mFadeColor = color; }

  // The fade's turning point: performs the pending operation.
  void OnTransition() override;

  void SetGameManager(Plumo::GameManager* manager) { mGameManager = manager; }
  Plumo::GameManager* GetGameManager() const { return mGameManager; }
  // The actors, bottom first.
  const std::deque<StageActor>& GetActors() const { return mActors; }
  // A listener that goes away first: the actors it listened to are heard by no one.
  void ForgetListener(StageListener* listener);

  // What the next turning point does; back to kNothing once it is done.
  std::int32_t PendingOperation = kNothing;
  // The level picked on the map, kNoRequestedLevel for none (0 before the main menu first runs).
  // Storage for the game; the Stage never uses it.
  std::int32_t RequestedLevel = 0;

 private:
  // Pops while the top's name differs from the name.
  void PopDownTo(const std::wstring& name, std::int32_t result);
  // Pushes the pending actor, which becomes empty.
  void PushPending();
  // Puts back the widgets a replacing push took away; the stack ends unchanged.
  void RestoreCoveredWidgets();

  Plumo::Color mFadeColor{0, 0, 0, Plumo::Color::kOpaque};
  // The top is the last entry.
  std::deque<StageActor> mActors;
  StageActor mPendingActor;
  std::int32_t mPendingResult = -1;
  std::wstring mTargetName;
  // Not used by the Stage itself.
  Plumo::GameManager* mGameManager = nullptr;
};

}  // namespace GameTheater

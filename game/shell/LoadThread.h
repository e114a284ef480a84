// The level loading screen: despite its name a widget. It runs the application's loading thread
// for the level's pictures and closes its Stage actor with kLevelReady once the thread is done
// and it has been on screen for at least 160 of its own updates.
#pragma once

#include <cstdint>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/LoadingAnimation.h"
#include "game/shell/StageListener.h"

namespace Plumo {

class GameManager;

class LoadThread : public Widget, public ButtonListener, public GameTheater::StageListener {
 public:
  // The result that tells the game manager the level can start.
  static constexpr std::int32_t kLevelReady = 13;
  static constexpr double kMinimumTime = 160.0;

  // Registers itself as the registry's loading screen and makes the loading thread work for it.
  explicit LoadThread(GameManager* owner);
  ~LoadThread() override;

  // Restarts the application's loading thread.
  void AddedToManager(WidgetManager* m) override;
  // Queues the screen's own deletion.
  void RemovedFromManager(WidgetManager* m) override;
  void Update() override;
  void Draw(Graphics* g) override;
  void KeyDown(std::int32_t key) override { (void)key; }
  void DrawOverlay(Graphics* g) override;

  // Main thread: the loading thread has finished.
  void LoadingCompleted();
  // Loading thread: the pictures of the level about to start.
  void LoadLevelResources();

  bool IsDone() const { return mDone; }
  bool IsReady() const { return mReady; }
  bool IsClosing() const { return mClosing; }
  std::int32_t GetElapsed() const { return mElapsed; }
  std::int32_t GetFrame() const { return mAnimation.GetFrame(); }
  GameManager* GetOwner() const { return mOwner; }

 private:
  GameManager* mOwner;
  bool mDone = false;
  std::int32_t mElapsed = 0;
  bool mClosing = false;
  bool mReady = false;
  LoadingAnimation mAnimation;
};

}  // namespace Plumo

// The title screen shown while the start-up loading thread runs: the loading background, the
// animation and the loading text. Once told that loading is done it draws one ready frame and
// then closes its Stage actor behind a fade.
#pragma once

#include <cstdint>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/LoadingAnimation.h"

namespace Plumo {

class GameApp;

class TitleScreen : public Widget, public ButtonListener {
 public:
  static constexpr std::int32_t kCloseButton = 1;

  explicit TitleScreen(GameApp* app);
  ~TitleScreen() override;

  // Takes the pictures; called once after construction and resizing.
  void CreateContent();
  // Loading has completed (main thread).
  void SetReady();

  void RemovedFromManager(WidgetManager* m) override;
  void Update() override;
  void Draw(Graphics* g) override;
  void ButtonDepress(std::int32_t id) override;

  bool IsReady() const { return mReady; }
  bool IsReadyDrawn() const { return mReadyDrawn; }
  bool IsClosing() const { return mClosing; }
  std::int32_t GetFrame() const { return mAnimation.GetFrame(); }

 private:
  GameApp* mApp;
  LoadingAnimation mAnimation;
  bool mReadyDrawn = false;
  bool mReady = false;
  bool mClosing = false;
};

}  // namespace Plumo

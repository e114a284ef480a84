// The developer and publisher logos: each fades in, holds and fades out in turn; a key or a
// click skips the current one. After the last the screen closes its Stage actor.
#pragma once

#include <cstdint>
#include <deque>

#include "framework/util/SharedItem.h"
#include "framework/widgets/Widget.h"

namespace Plumo {
class PlumoImage;
}

namespace GameScreens {

class DevPubWidget : public Plumo::Widget {
 public:
  enum State : std::int32_t { kFadingIn = 0, kHolding = 1, kFadingOut = 2, kFinished = 3 };
  // Every fifth update is a logic step.
  static constexpr std::int32_t kUpdatesPerStep = 5;
  static constexpr std::int32_t kAlphaStep = 15;
  static constexpr std::int32_t kHoldSteps = 15;

  // Hides the mouse pointer.
  DevPubWidget();
  ~DevPubWidget() override;

  void AddedToManager(Plumo::WidgetManager* m) override;
  // Releases the logos and queues the screen's own deletion.
  void RemovedFromManager(Plumo::WidgetManager* m) override;
  void Update() override;
  void Draw(Plumo::Graphics* g) override;
  void KeyDown(std::int32_t key) override;
  using Plumo::Widget::MouseUp;
  void MouseUp(std::int32_t x, std::int32_t y) override { Skip(x, y); }

  virtual void AddLogo(Plumo::SharedItemRef<Plumo::PlumoImage> logo);
  // Ends the current logo: the next one fades in, or the screen closes.
  void Skip(std::int32_t x, std::int32_t y);

  std::int32_t GetState() const { return mState; }
  std::int32_t GetAlpha() const { return mAlpha; }
  bool IsClosing() const { return mClosing; }
  std::size_t GetLogoCount() const { return mLogos.size(); }

 private:
  void Close();

  // The first is on screen.
  std::deque<Plumo::SharedItemRef<Plumo::PlumoImage>> mLogos;
  std::int32_t mState = kFadingIn;
  std::int32_t mAlpha = 0;
  std::int32_t mTicks = 0;
  bool mClosing = false;
};

}  // namespace GameScreens

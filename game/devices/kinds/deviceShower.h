// The shower cabin: a client who ordered a shower takes one cycle behind the curtain; any other
// carried client dropped into the empty shower is showered for 20 money, gives up the rest of its
// order and leaves without paying. The curtain closes while the client showers and opens during
// the last 30 progress units.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

class TweenEffect;

namespace gameSystem {

class deviceShower : public Plumo::TDevice {
 public:
  static constexpr const char* kCurtainPicture = "data/devices/shower/work";
  static constexpr const char* kIconPicture = "data/images/compostbin";
  static constexpr std::int32_t kCurtainColumns = 3;
  static constexpr std::int32_t kCurtainRows = 2;
  static constexpr std::int32_t kOpenCel = 5;
  static constexpr std::int32_t kWorkLength = 300;
  // The curtain opens this many progress units before the end.
  static constexpr std::int32_t kOpeningLead = 30;
  static constexpr std::int32_t kPaidShowerPrice = 20;
  static constexpr std::int32_t kHighlightAlpha = 120;
  // Where the client stands and lands, from (x, y).
  static constexpr float kSpotDx = 17.0f;
  static constexpr float kSpotDy = 140.0f;

  deviceShower();
  ~deviceShower() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);

  void Draw(Plumo::Graphics& g) override;
  void StartUse() override;
  void DrawBack(Plumo::Graphics& g) override;
  // One curtain step.
  void AnimStep() override;
  void Update() override;
  void UpdateF(float dt) override;
  void MouseDown() override;

  Plumo::SharedItemRef<Plumo::PlumoImage> curtainSheet;
  std::unique_ptr<TweenEffect> iconTween;
  bool iconTweenOn = false;
  std::int32_t curtainCel = 0;
  bool curtainOpening = false;
  bool curtainClosing = false;

 private:
  void TakeCarriedClient(Plumo::Client& carried);
  // The cycle has ended for the client inside.
  void EndShower();
};

}  // namespace gameSystem

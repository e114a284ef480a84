// What the fan and the freeze share: they charge by themselves, a click on a charged one starts
// its working period with its own particle effect and work sound, and afterwards the animation
// winds down to its first cel while the charge starts again. The scale shows the charge filling,
// then the time left.
#pragma once

#include <cstdint>

#include "game/club/TDevice.h"

namespace gameSystem {

class bonusCharged : public Plumo::TDevice {
 public:
  static constexpr std::int32_t kSize = 128;
  static constexpr std::int32_t kSheetDx = 25;
  static constexpr std::int32_t kSheetDy = 10;
  static constexpr std::int32_t kFrameDelay = 2;

  // What sets one kind apart.
  struct Kind {
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t chargeNeeded;
    std::int32_t workLength;
    std::int32_t emitter;
    // The effect's point from (x, y) plus the sheet offset of the base.
    float effectDx;
    float effectDy;
    std::int32_t effectLifetime;
  };

  ~bonusCharged() override;

  void Draw(Plumo::Graphics& g) override;
  void DrawBack(Plumo::Graphics& g) override;
  void AnimStep() override;
  void Update() override;
  void MouseDown() override;
  bool IsWorking() override { return working && charged; }

  std::int32_t charge = 1;
  std::int32_t chargeNeeded = 0;
  bool charged = false;
  bool windDown = false;
  // The own particle effect; -1 none.
  std::int32_t fxId = -1;

 protected:
  explicit bonusCharged(const Kind& kind);
  // Position, layer, spots and the charging state.
  void LoadCharged(std::int32_t px, std::int32_t py, std::int32_t layer);
  virtual Plumo::PlumoImage* Sheet() const = 0;
  virtual std::int32_t SheetX() const = 0;
  virtual std::int32_t SheetY() const = 0;
  // The charge has just become complete.
  virtual void OnCharged() {}
  // The last step of a tick.
  virtual void AfterUpdate() {}

  const Kind mKind;

 private:
  void EndWork();
  void AdvanceFrame(bool winding);
};

}  // namespace gameSystem

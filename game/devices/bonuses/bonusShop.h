// The shop stall bonus: clients who leave the shower in a good mood are registered with it, and
// each one pays 5 money the first time it passes close to the stall, with a rising picture of the
// money. Customers are kept by client id and looked up among the live clients every tick, so a
// client the clients manager has deleted is simply dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/TDevice.h"

class TweenEffect;

namespace gameSystem {

class bonusShop : public Plumo::TDevice {
 public:
  static constexpr const char* kShopPicture = "data/devices/bonuses/shop/work";
  static constexpr const char* kMoneyPicture = "data/images/fivedollars";
  static constexpr std::int32_t kColumns = 10;
  static constexpr std::int32_t kRows = 5;
  static constexpr std::int32_t kWidth = 128;
  static constexpr std::int32_t kHeight = 80;
  static constexpr std::int32_t kSheetDx = 25;
  static constexpr std::int32_t kSheetDy = 10;
  // A customer pays when nearer than this to the stall's corner.
  static constexpr std::int32_t kPayDistance = 160;
  static constexpr std::int32_t kPayment = 5;

  bonusShop();
  ~bonusShop() override;

  void Load(std::int32_t px, std::int32_t py, std::int32_t layer);
  // Registers the client once.
  void AddClient(const Plumo::Client* who);
  // One rising money picture.
  void AddMoneyTween();

  void Draw(Plumo::Graphics& g) override;
  void DrawBack(Plumo::Graphics& g) override;
  void AnimStep() override;
  void Update() override;
  void UpdateF(float dt) override;
  bool IsWorking() override { return working; }

  Plumo::SharedItemRef<Plumo::PlumoImage> shopImage;
  Plumo::SharedItemRef<Plumo::PlumoImage> moneyImage;
  std::int32_t shopFrameTicks = 0;
  std::int32_t shopFrameDelay = 5;
  // Client ids.
  std::vector<std::int32_t> customers;
  std::vector<std::int32_t> paidCustomers;
  std::vector<std::unique_ptr<TweenEffect>> moneyTweens;
};

}  // namespace gameSystem

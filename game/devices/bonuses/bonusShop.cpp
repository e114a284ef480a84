/*
 * Collects a payment from each registered client that comes near the stall and shows a money
 * picture for it. AddClient stores ids, and Update matches them against the live clients, pays and
 * removes those close enough, and queues a tween per payment. UpdateF moves the tweens on frame
 * time and discards closed ones, and Draw puts them over the stall.
 */
#include "game/devices/bonuses/bonusShop.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/shell/TweenEffect.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kShopCels = bonusShop::kColumns * bonusShop::kRows;
constexpr std::int32_t kShopFrameDelay = 2;
constexpr std::int32_t kShopWorkLength = 1000;

}  // namespace

bonusShop::bonusShop() = default;

// Defined here because the header only declares TweenEffect, and destroying the unique_ptr list
// needs the complete type.
bonusShop::~bonusShop() = default;

void bonusShop::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  workOffsetX = kSheetDx;
  workOffsetY = kSheetDy;
  shopImage = Plumo::LoadClubSheet(kShopPicture, kColumns, kRows);
  PlaceBonusSpots(*this, kWidth, kHeight);
  animFrame = 0;
  shopFrameTicks = 0;
  shopFrameDelay = 5;
  animDelay = kShopFrameDelay;
  customers.clear();
  paidCustomers.clear();
  moneyTweens.clear();
  moneyImage = Plumo::LoadClubPicture(kMoneyPicture);
  takesClients = false;
  // The stall counts as working from the start, and nothing in this class clears the flag.
  working = true;
  progress = 1;
  workLength = kShopWorkLength;
}

void bonusShop::AddClient(const Plumo::Client* who) {
  if (who == nullptr) return;
  // An id is refused only while it is still listed; after paying it is gone and could be
  // registered again.
  if (std::find(customers.begin(), customers.end(), who->id) == customers.end())
    customers.push_back(who->id);
}

void bonusShop::AddMoneyTween() {
  auto tween = std::make_unique<TweenEffect>();
  tween->SetPreset12();
  tween->mImage = moneyImage;
  moneyTweens.push_back(std::move(tween));
}

void bonusShop::AnimStep() {
  shopFrameTicks += 1;
  // Steps on every fifth call with the loaded delay of 5, so the 50 cels take 250 calls; animDelay
  // plays no part.
  if (shopFrameTicks < shopFrameDelay) return;
  shopFrameTicks = 0;
  animFrame = (animFrame + 1) % kShopCels;
}

void bonusShop::Update() {
  AnimStep();
  std::vector<Plumo::Client*> live;
  if (game != nullptr && game->clientsManager != nullptr)
    game->clientsManager->CollectClients(live);
  // Ids of clients that are gone leave the list; the others pay when they come near.
  std::vector<std::int32_t> kept;
  for (const std::int32_t id : customers) {
    const auto found = std::find_if(live.begin(), live.end(),
                                    [id](const Plumo::Client* c) { return c->id == id; });
    // Without a game or clients manager the live list is empty, so every id is dropped here.
    if (found == live.end()) continue;
    kept.push_back(id);
    const Plumo::Client& who = **found;
    const float dx = who.x - x;
    const float dy = who.y - y;
    const std::int32_t distance = Plumo::TruncFloat(std::sqrt(dx * dx + dy * dy));
    // The distance is truncated first, so 159.9 pays and 160.0 does not. A client 90 left and 120
    // down is at 150 and pays, but one beyond half the width to the right of x does not, however
    // near.
    if (distance < kPayDistance && who.x <= x + static_cast<float>(width / 2)) {
      AddMoneyTween();
      if (game != nullptr) game->AddMoney(kPayment);
      paidCustomers.push_back(id);
    }
  }
  customers = std::move(kept);
  // Payers are still in kept, so they are removed only now; otherwise they would pay again on the
  // next update.
  for (const std::int32_t id : paidCustomers) {
    const auto found = std::find(customers.begin(), customers.end(), id);
    if (found != customers.end()) customers.erase(found);
  }
  paidCustomers.clear();
}

void bonusShop::UpdateF(float dt) {
  for (auto tween = moneyTweens.begin(); tween != moneyTweens.end(); ++tween) {
    TweenEffect& money = **tween;
    const std::int32_t pw = PictureWidth(moneyImage);
    const std::int32_t ph = PictureHeight(moneyImage);
    money.mX = Plumo::TruncFloat(x + static_cast<float>(offsetX + width / 2 - pw / 2));
    money.mY = Plumo::TruncFloat(y + static_cast<float>(offsetY + ph / 2));
    money.Update(dt);
    if (money.mFinished) money.Stop();
    if (money.mClosed) {
      // At most one picture leaves per frame.
      moneyTweens.erase(tween);
      // Erasing invalidates the iterator and the money reference, so the loop must end here; later
      // tweens get their update next frame.
      return;
    }
  }
}

void bonusShop::DrawBack(Plumo::Graphics& g) {
  DrawCel(g, shopImage.Get(), Plumo::TruncFloat(x) + workOffsetX,
          Plumo::TruncFloat(y) + workOffsetY, animFrame);
}

void bonusShop::Draw(Plumo::Graphics& g) {
  DrawBack(g);
  for (const auto& tween : moneyTweens) tween->Draw(&g, TweenEffect::kNoAlphaCap, 0, 0);
}

}  // namespace gameSystem

/*
 * Runs a table whose plate of bars is carried to clients by hand, and which can also serve orders
 * through staff. The two paths share the device but not their counters: picking up, serving and
 * returning the plate work on charges, empty and plateOnTable, while Update and EndCycle use
 * working and progress. PickUpPlate takes the plate off the table, ServeClient uses up the bars,
 * and Reserve puts the plate back. Load must come first, since it fills barOffsets, without which
 * no plate can be picked up.
 */
#include "game/devices/bonuses/bonusEnergyBar.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kWorkLength = 1000;
constexpr std::int32_t kBarStep = 3;
constexpr std::int32_t kClassicFirstX = 15, kClassicFirstY = 0;
constexpr std::int32_t kOtherFirstX = 13, kOtherFirstY = -5;

}  // namespace

bonusEnergyBar::bonusEnergyBar() = default;

bonusEnergyBar::~bonusEnergyBar() = default;

void bonusEnergyBar::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  tableImage = Plumo::LoadClubPicture(kTablePicture);
  plateImage = Plumo::LoadClubPicture(kPlatePicture);
  energyBarImage = Plumo::LoadClubPicture(kBarPicture);
  PlaceBonusSpots(*this, PictureWidth(tableImage), PictureHeight(tableImage));
  barStackDx = 30;
  barStackDy = 27;
  // A plate sent back lands where it lies.
  plateOffsetX = barStackDx;
  plateOffsetY = barStackDy;
  const bool classic = Plumo::Levels_Manager::Instance().IsClassic();
  chargesAtStart = classic ? kClassicBars : kOtherBars;
  charges = chargesAtStart;
  empty = false;
  barOffsets.clear();
  const std::int32_t firstX = classic ? kClassicFirstX : kOtherFirstX;
  const std::int32_t firstY = classic ? kClassicFirstY : kOtherFirstY;
  // The bars lie on a diagonal, 3 pixels apart each way: the six classic ones run from (15, 0) to
  // (30, 15), the eight others from (13, -5) to (34, 16).
  for (std::int32_t i = 0; i < chargesAtStart; ++i)
    barOffsets.emplace_back(firstX + kBarStep * i, firstY + kBarStep * i);
  plateOnTable = true;
  handObjectId = -1;
  workLength = kWorkLength;
  takesClients = false;
}

void bonusEnergyBar::MouseDown() {
  if (game == nullptr) return;
  if (game->heldObjectId == -1) {
    // Only a plate lying on a table with bars left can be picked up.
    if (charges > 0 && !empty && plateOnTable) PickUpPlate();
  } else if (game->GetHandObjectKindById(game->heldObjectId) == Plumo::HAND_PLATE) {
    // A click with the plate in hand makes the same call that ServeClient uses after the last bar;
    // a click with another object in hand does nothing.
    game->SendClientToDevice(this);
    game->clickConsumed = 1;
  }
}

void bonusEnergyBar::PickUpPlate() {
  if (game == nullptr || barOffsets.empty()) return;
  const std::int32_t id = game->CreateHandObject(Plumo::HAND_PLATE, -1);
  Plumo::HandObject* plate = id == -1 ? nullptr : game->FindHandObjectById(id);
  // Both early exits come before any field of the table changes, so after a failed creation the
  // plate still lies there and can be clicked again.
  if (plate == nullptr) return;
  handObjectId = id;
  const std::int32_t pw = PictureWidth(plateImage);
  const std::int32_t ph = PictureHeight(plateImage);
  plate->SetPosition(x + static_cast<float>(barOffsets[0].first + pw / 2),
                     y + static_cast<float>(barOffsets[0].second + ph / 2));
  plate->holder = this;
  // The same offsets at which Draw shows the plate on the table, so both places agree.
  plate->offsetX = barStackDx;
  plate->offsetY = barStackDy;
  plate->width = pw;
  plate->height = ph;
  plate->MouseDown();
  game->heldObjectId = id;
  // From here Draw leaves the plate out, and a second pickup is refused until Reserve sets the
  // flag again.
  plateOnTable = false;
}

void bonusEnergyBar::Reserve(std::int32_t id) {
  plateOnTable = true;
  if (game != nullptr) {
    // Only a held plate is let go; if the player holds something else by now, it stays in hand.
    if (game->GetHandObjectKindById(game->heldObjectId) == Plumo::HAND_PLATE)
      game->heldObjectId = -1;
    // The plate item has landed: the level removes it.
    if (Plumo::HandObject* plate = game->FindHandObjectById(id)) {
      plate->MarkTaken();
      plate->MarkDelivered();
    }
  }
  handObjectId = -1;
}

// A bar is used up even when who is null or has no wait left. With six bars, five calls return
// early and the sixth falls through to mark the table empty; a call with none left goes straight
// there.
void bonusEnergyBar::ServeClient(Plumo::Client* who) {
  if (charges > 0) {
    if (TAudio* audio = Plumo::TInstances::Instance().Audio)
      audio->PlaySample(SoundIds::Bonus_candies, true);
    if (who != nullptr && who->wait > 0) {
      who->PlayVoice(kThankfulVoice);
      // The wait stops at zero: 1200 becomes 700, but 300 becomes 0.
      who->wait = std::max(0, who->wait - kWaitRelief);
    }
    charges -= 1;
    if (charges > 0) return;
  }
  empty = true;
  charges = 0;
  if (game != nullptr) {
    game->pickedUpThisClick = 1;
    game->SendClientToDevice(this);
  }
}

void bonusEnergyBar::DrawBars(Plumo::Graphics& g, std::int32_t px, std::int32_t py) {
  g.DrawImage(plateImage.Get(), px, py);
  if (empty) return;
  // Never more bars than there are places for, and the count itself stays as it is.
  const std::size_t shown =
      std::min(static_cast<std::size_t>(std::max(charges, 0)), barOffsets.size());
  // Bars are drawn from the first place on, so each one served frees the last occupied place.
  for (std::size_t i = 0; i < shown; ++i)
    g.DrawImage(energyBarImage.Get(), px + barOffsets[i].first, py + barOffsets[i].second);
}

void bonusEnergyBar::Draw(Plumo::Graphics& g) {
  g.DrawImage(tableImage.Get(), Plumo::TruncFloat(x) + workOffsetX,
              Plumo::TruncFloat(y) + workOffsetY);
  DrawProgress(g, kProgressBar, 0, 1.0f);
  if (plateOnTable)
    DrawBars(g, Plumo::TruncFloat(x) + barStackDx, Plumo::TruncFloat(y) + barStackDy);
}

void bonusEnergyBar::Update() {
  // The cycle starts only for a client with an order for this type, and the staff member is made
  // unavailable until EndCycle.
  if (client != nullptr && !working && client->HasOrderFor(typeId)) {
    progress = 0;
    working = true;
    if (staff != nullptr) staff->SetAvailable(false);
  }
  // Staff is required throughout: a cycle started just above without staff is cancelled in the
  // same update, and one that loses its staff begins again from zero.
  if (staff == nullptr && working) {
    working = false;
    progress = 0;
  }
  if (WorkStep()) EndCycle();
}

void bonusEnergyBar::EndCycle() {
  if (Plumo::DeviceSystem* registry = Registry()) registry->RemoveFromStaffQueue(this);
  if (client != nullptr) client->FinishDeviceUse(typeId);
  if (game != nullptr && game->taskList != nullptr) game->taskList->AddTrainProgress(typeId, 1);
  working = false;
  if (staff != nullptr) {
    staff->SetAvailable(true);
    staff->dispatched = false;
  }
}

}  // namespace gameSystem

/*
 * Runs one shower cycle for a dropped client, from the drop to the release. TakeCarriedClient
 * converts a client without a shower order into a paid one and sends it over; StartUse waits until
 * it has landed, then locks and hides it and closes the curtain. Update moves the curtain, opens
 * it near the end and calls EndShower, which shows the client again and reports the use. The
 * leavesWithoutPay flag links these steps: it replaces the order check, triggers the charge and
 * decides the closing voice.
 */
#include "game/devices/kinds/deviceShower.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/Client.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/devices/bonuses/BonusPictures.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/devices/kinds/CarriedClient.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace gameSystem {

namespace {

constexpr std::int32_t kShowerWidth = 75;
constexpr std::int32_t kShowerHeight = 128;
constexpr float kShowerBarDx = 40.0f;
constexpr float kShowerBarDy = 148.0f;
constexpr float kShowerSignDx = 37.0f;
constexpr float kShowerSignDy = 64.0f;
constexpr std::int32_t kShowerDepthBias = -50;
constexpr std::int32_t kCurtainDelay = 3;
constexpr std::int32_t kShopType = 15;
// Voices at the end: meh after a paid shower or a long wait, thankful otherwise.
constexpr std::int32_t kVoiceMeh = 1;
constexpr std::int32_t kVoiceContent = 4;

// The frame-time factor, widened before it multiplies: in single precision 1.6666666 x 3 rounds
// to 5.0 exactly and a step would take one tick more.
double FrameFactor() { return static_cast<double>(Plumo::TInstances::Instance().FrameFactor); }

}  // namespace

deviceShower::deviceShower() = default;

deviceShower::~deviceShower() = default;

void deviceShower::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  x = static_cast<float>(px);
  y = static_cast<float>(py);
  clickPriority = layer;
  curtainSheet = Plumo::LoadClubSheet(kCurtainPicture, kCurtainColumns, kCurtainRows);
  offsetX = 0;
  offsetY = 0;
  width = kShowerWidth;
  height = kShowerHeight;
  walkPointX = x + kSpotDx;
  walkPointY = y + kSpotDy;
  spot1X = spot2X = x + kSpotDx;
  spot1Y = spot2Y = y + kSpotDy;
  CentreBarAndSign(*this, x + kShowerBarDx, y + kShowerBarDy, x + kShowerSignDx, y + kShowerSignDy);
  workLength = kWorkLength;
  depthBias = kShowerDepthBias;
  wears = false;
  cellsA.assign(1, {1, 2});
  curtainCel = 0;
  animDelay = kCurtainDelay;
  animTicks = 0;
  curtainClosing = false;
  // Starts at the closed cel with opening set, so the curtain draws open after loading.
  curtainOpening = true;
  iconTweenOn = false;
  workSoundOn = false;
  iconTween = std::make_unique<TweenEffect>();
  iconTween->SetPreset12();
  images.push_back(Plumo::LoadClubPicture(kIconPicture));
  iconTween->mImage = images.front();
}

void deviceShower::MouseDown() {
  if (game == nullptr || game->heldObjectId == -1) return;
  if (game->GetHandObjectKindById(game->heldObjectId) != Plumo::HAND_CLIENT) {
    game->HandOverAtDevice(this);
    return;
  }
  // An occupied shower refuses with a sound and leaves its client alone.
  if (client != nullptr) {
    game->PlayActionSound();
    return;
  }
  if (Plumo::Client* carried = CarriedClient(*this)) TakeCarriedClient(*carried);
}

void deviceShower::TakeCarriedClient(Plumo::Client& carried) {
  if (!carried.HasOrderFor(typeId)) {
    // A paid shower: a third of the patience goes and the rest of the order with it.
    const std::int32_t limit = carried.patienceLimit;
    // With a limit of 900, a wait of 700 becomes 1000 and is cut back to 899, just short of the
    // limit.
    carried.wait += limit / 3;
    if (carried.wait > limit) carried.wait = limit - 1;
    if (carried.order) carried.order->clear();
    carried.showerAdded = true;
    carried.locked = true;
    // StartUse reads this flag in place of the order, which has just been emptied. The money is
    // taken there too, so nothing is charged before the shower begins.
    carried.leavesWithoutPay = true;
  }
  game->SendClientToDevice(this);
}

void deviceShower::StartUse() {
  // Needs a client that has landed and no cycle in progress, so repeated calls are harmless.
  if (client == nullptr || working || !client->landed) return;
  const bool paid = client->leavesWithoutPay;
  if (!paid && !client->HasOrderFor(typeId)) return;
  progress = 0;
  working = true;
  clientWorking = true;
  client->locked = true;
  client->visible = false;
  // Cleared so that another call after this cycle cannot start a second one until the client lands
  // again.
  client->landed = false;
  client->patienceRunning = false;
  // Turning opening off also rearms the test in Update that opens the curtain.
  curtainOpening = false;
  curtainClosing = true;
  if (paid) {
    if (game != nullptr) game->SpendMoney(kPaidShowerPrice);
    iconTweenOn = true;
    iconTween->SetPreset12();
  }
  if (!workSoundOn) {
    DeviceSoundRegistry::Instance().Start(this);
    workSoundOn = true;
  }
}

void deviceShower::AnimStep() {
  if (!curtainOpening && !curtainClosing) return;
  animTicks += 1;
  // The count has to exceed the limit: with a factor of 1 the limit is 3, so the cel moves on
  // every fourth tick.
  if (static_cast<double>(animTicks) <= FrameFactor() * animDelay) return;
  animTicks = 0;
  // Clamped to cels 0 to 5. A direction flag may stay set after the curtain arrives, as the cel
  // then just holds.
  curtainCel = curtainOpening ? std::min(curtainCel + 1, kOpenCel) : std::max(curtainCel - 1, 0);
}

void deviceShower::Update() {
  AnimStep();
  // With 300 units and a lead of 30 this starts at 270; the last test makes it happen once per
  // cycle.
  if (working && progress >= workLength - kOpeningLead && !curtainOpening) {
    curtainOpening = true;
    curtainClosing = false;
  }
  if (WorkStep()) EndShower();
}

void deviceShower::EndShower() {
  Plumo::Client* who = client;
  // Multiplying before dividing keeps the precision: a limit of 100 makes a wait of 66 or more
  // unhappy.
  const bool unhappy =
      who != nullptr && (who->leavesWithoutPay || who->wait >= (2 * who->patienceLimit) / 3);
  if (who != nullptr) who->PlayVoice(unhappy ? kVoiceMeh : kVoiceContent);
  Plumo::DeviceSystem* registry = Registry();
  if (registry != nullptr) registry->RemoveFromStaffQueue(this);
  if (who != nullptr) {
    Plumo::TDevice* shop = registry != nullptr ? registry->FindDeviceOfKind(kShopType) : nullptr;
    // The cast gives null for a missing shop or another type, so only a contented client with a
    // real shop to visit is added.
    if (auto* stall = dynamic_cast<bonusShop*>(shop); stall != nullptr && !unhappy)
      stall->AddClient(who);
    who->locked = true;
    who->visible = true;
    who->patienceRunning = false;
    who->FinishDeviceUse(typeId);
  }
  // Counted for each finished cycle, even if no client is left inside.
  if (game != nullptr && game->taskList != nullptr) game->taskList->AddTrainProgress(typeId, 1);
  working = false;
  if (workSoundOn) {
    DeviceSoundRegistry::Instance().Stop(this);
    workSoundOn = false;
  }
  clientWorking = false;
}

void deviceShower::UpdateF(float dt) {
  if (!iconTweenOn) return;
  const std::int32_t tw = PictureWidth(iconTween->mImage);
  const std::int32_t th = PictureHeight(iconTween->mImage);
  // Centred on the cabin again at each update: the half width is 37, so an icon 40 wide starts 17
  // from the left edge.
  iconTween->mX = Plumo::TruncFloat(x + static_cast<float>(offsetX + width / 2 - tw / 2));
  iconTween->mY = Plumo::TruncFloat(y + static_cast<float>(offsetY + th / 2));
  iconTween->Update(dt);
  // Stopping and closing are separate: the icon stays until mClosed is set, then the preset is
  // restored for the next paid shower.
  if (iconTween->mFinished) iconTween->Stop();
  if (iconTween->mClosed) {
    iconTweenOn = false;
    iconTween->SetPreset12();
  }
}

void deviceShower::DrawBack(Plumo::Graphics& g) {
  DrawCel(g, curtainSheet.Get(), Plumo::TruncFloat(x), Plumo::TruncFloat(y), curtainCel);
}

void deviceShower::Draw(Plumo::Graphics& g) {
  DrawBack(g);
  // The same cel is drawn a second time additively to brighten it; the saved state keeps the glow
  // off the bar and icon.
  if (dropHighlight) {
    g.PushState();
    g.SetColorizeImages(true);
    g.SetDrawMode(Plumo::DRAWMODE_ADDITIVE);
    g.SetColor(Plumo::Color(255, 255, 255, kHighlightAlpha));
    DrawBack(g);
    g.PopState();
  }
  DrawProgress(g, kProgressBar, 0, 1.0f);
  if (iconTweenOn) iconTween->Draw(&g, TweenEffect::kNoAlphaCap, 0, 0);
}

}  // namespace gameSystem

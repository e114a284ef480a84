/*
 * Sets up something the player can carry and answers the mouse for it. Init must run first, since
 * it sets the kind and takes the instance id by which the level and the holder device refer to the
 * object. MouseDown makes it the level's held object and plans its path to the cursor;
 * SendToDevice and ReturnToHolder both pass it on through the level's SendClientToDevice. While a
 * staff member is held, mouse events go on to the holder device instead.
 */
#include "game/club/HandObject.h"

#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TGame.h"
#include "game/data/TXML_params.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"

namespace Plumo {

namespace {

// A towel or juice made for a parameter of 100 or more sounds like food; the rest clicks.
constexpr std::int32_t kFoodSoundParameter = 100;
// The hero's staff look, stored as the first look.
constexpr std::int32_t kHeroLook = 3;

}  // namespace

HandObject::HandObject() = default;

HandObject::~HandObject() = default;

void HandObject::Init(std::int32_t kindNumber, std::int32_t value) {
  if (kindNumber < HAND_TOWEL || kindNumber > HAND_PLATE) return;
  tickCounter = 999;
  carriedClient = nullptr;
  handKind = kindNumber;
  x = 0.0f;
  y = 0.0f;
  switch (kindNumber) {
    case HAND_TOWEL:
    case HAND_JUICE:
    case HAND_PLATE: {
      const bool towel = kindNumber == HAND_TOWEL;
      const char* picture =
          kindNumber == HAND_PLATE ? kPlatePicture : (towel ? kTowelPicture : kJuicePicture);
      images.clear();
      images.push_back(LoadClubPicture(picture));
      if (kindNumber != HAND_PLATE) {
        glowImage = LoadClubPicture(towel ? kTowelGlowPicture : kJuiceGlowPicture);
        shadowImage = LoadClubPicture(towel ? kTowelShadowPicture : kJuiceShadowPicture);
      }
      // Every physical item flies as an item, whoever holds it.
      kind = kKindItem;
      scale = 1.0f;
      alpha = 255;
      clickPriority = kItemPriority;
      parameter = value;
      if (PlumoImage* image = images.front().Get()) {
        width = image->GetWidth();
        height = image->GetHeight();
      }
      break;
    }
    case HAND_STAFF:
      kind = kKindStaff;
      TakeStaffFrame();
      parameter = value == kHeroLook ? 0 : value;
      break;
    default:  // HAND_CLIENT
      kind = kKindClient;
      // This call sets the staff scale, so the client's scale of 1 must be written after it.
      TakeStaffFrame();
      scale = 1.0f;
      parameter = value;
      break;
  }
  // Reached only for valid kinds, so a rejected kind uses up no id.
  if (game != nullptr) instanceId = game->NextHandObjectId();
}

void HandObject::TakeStaffFrame() {
  if (params == nullptr) return;
  scale = static_cast<float>(params->staffScale);
  const auto& stand = params->staffRects[0];
  if (stand.empty()) return;
  offsetX = stand.front().x;
  offsetY = stand.front().y;
  width = stand.front().w;
  height = stand.front().h;
}

void HandObject::SetPosition(float px, float py) {
  x = px;
  y = py;
  offsetPositionX = px + pictureOffsetX;
  offsetPositionY = py + pictureOffsetY;
}

TDevice* HandObject::FindHolderDevice() const {
  if (game == nullptr || game->deviceSystem == nullptr) return nullptr;
  for (TDevice* device : game->deviceSystem->devices)
    if (device != nullptr && device->handObjectId == instanceId) return device;
  return nullptr;
}

void HandObject::MouseDown() {
  if (game == nullptr) return;
  TGame& level = *game;
  // A pickup animation that is still running blocks the click, except in phases 1 and 2.
  if (!level.pickupAnimation.empty() && level.pickupPhase != 1 && level.pickupPhase != 2) return;
  // Searches the registry only: a preset holder is not enough for a pickup, as the device must
  // also carry this object's instance id.
  TDevice* owner = FindHolderDevice();
  if (owner == nullptr || owner->working || !owner->clickable) return;
  const bool holding = level.heldObjectId != -1;
  if (holding) {
    const std::int32_t held = level.GetHandObjectKindById(level.heldObjectId);
    if (held == HAND_TOWEL || held == HAND_JUICE) return;
    // With a staff member in hand the click is passed to the device under the same checks, and
    // this object is not picked up.
    if (held == HAND_STAFF) {
      owner->MouseDown();
      return;
    }
  } else if ((handKind == HAND_TOWEL || handKind == HAND_JUICE) && level.audio != nullptr) {
    level.audio->PlaySample(
        parameter >= kFoodSoundParameter ? SoundIds::Food_fly : SoundIds::Button_Click, true);
  }
  // A held client or plate gets past the checks above and stops here, so one object is carried at
  // a time.
  if (!level.pickupAnimation.empty() || holding) return;
  // Lowered while the object is carried; ReturnToHolder sets it back to kItemPriority.
  clickPriority = -1;
  level.heldObjectId = instanceId;
  const float px = static_cast<float>(level.CursorX());
  const float py = static_cast<float>(level.CursorY());
  level.carryOrigin = {px, py};
  const float carryX = params != nullptr ? static_cast<float>(params->carryOffsetX) : 0.0f;
  // Without parameters the object is carried 20 pixels below the cursor: a click at (300, 200)
  // plans a path to (300, 220).
  const float carryY = params != nullptr ? static_cast<float>(params->carryOffsetY) : 20.0f;
  level.PlanHandObjectPath(px + carryX, py + carryY, instanceId);
}

void HandObject::MouseUp() {
  if (game == nullptr) return;
  if (game->GetHandObjectKindById(game->heldObjectId) != HAND_STAFF) return;
  if (TDevice* owner = Holder()) owner->MouseUp();
}

void HandObject::MouseEnter() {
  if (game == nullptr) return;
  TDevice* owner = Holder();
  if (game->heldObjectId != -1) {
    if (game->GetHandObjectKindById(game->heldObjectId) == HAND_STAFF && owner != nullptr)
      owner->MouseEnter();
    return;
  }
  if (owner == nullptr) return;
  owner->hoveredHandObjectId = instanceId;
  owner->handObjectHovered = true;
  // The holder's own highlight gives way to the object's glow.
  owner->highlighted = false;
}

void HandObject::SendToDevice(TDevice* target) {
  if (target == nullptr || game == nullptr) return;
  game->carryOrigin = {static_cast<float>(game->CursorX()), static_cast<float>(game->CursorY())};
  if (TDevice* owner = Holder()) {
    // The holder gives up its claim before the level sends the object on, and the object moves to
    // (-100, -100). Without a holder both steps are skipped, but the send still takes place.
    owner->Unreserve(instanceId);
    SetPosition(kOffScreen, kOffScreen);
  }
  game->SendClientToDevice(target);
}

void HandObject::ReturnToHolder() {
  if (game == nullptr) return;
  if (TDevice* owner = Holder()) {
    // There is no Unreserve here, unlike in SendToDevice: the object goes back to the device that
    // reserved it.
    game->SendClientToDevice(owner);
    clickPriority = kItemPriority;
  }
  if (handKind == HAND_PLATE) {
    game->pickedUpThisClick = 0;
    game->clickConsumed = 0;
  }
}

}  // namespace Plumo

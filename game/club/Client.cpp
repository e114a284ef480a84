/*
 * Answers questions about one club client from the data it holds: its scale by depth, the pictures
 * and offsets for a device, what its order still asks for and the mood its waiting has brought.
 * DeviceAnimName turns a device type into a name, which leads to the folder and to the offsets in
 * params. The order questions go through HasOrderFor. A missing order, params or game gives false,
 * zero or null.
 */
#include "game/club/Client.h"

#include "framework/app/PlumoAppBase.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/TGame.h"
#include "game/data/TXML_params.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kStreetWidthWithoutApp = 1024;
constexpr float kDepthTop = 50.0f;
constexpr float kDepthBottom = 300.0f;
constexpr float kDepthStep = 0.0015f;
constexpr float kDepthTopScale = 0.625f;

bool IsOpenOfType(const OrderItem& item, std::int32_t type) {
  return item.open && item.deviceType == type;
}

}  // namespace

float StreetWidth() { return static_cast<float>(gApp ? gApp->GetWidth() : kStreetWidthWithoutApp); }

// Grows from 0.625 at y 50 by 0.0015 per unit to 1.0 at y 300 and stays there. There is no lower
// bound: y 0 gives 0.55.
float ClientDepthScale(float y) {
  if (y > kDepthBottom) return (kDepthBottom - kDepthTop) * kDepthStep + kDepthTopScale;
  return (y - kDepthTop) * kDepthStep + kDepthTopScale;
}

Client::Client() {
  kind = kKindClient;
  tutorialMarkerImage = LoadClubPicture(kMarkerPicture);
}

Client::~Client() = default;

std::string Client::GetDeviceAnimFolder(std::int32_t deviceType) {
  const char* name = DeviceAnimName(deviceType);
  // The reception seat's "sit" pose is no device animation of its own.
  if (name == nullptr || deviceType == kSeat) return {};
  return std::string("devices/") + name;
}

const char* Client::DeviceAnimName(std::int32_t deviceType) {
  switch (deviceType) {
    case kSeat:
      return "sit";
    case 1:
      return "armsWeight";
    case 2:
      return "bike";
    case 3:
      return "boxingRobot";
    case 4:
      return "hammer";
    case 5:
      return "jump";
    case 6:
      return "legsWeight";
    case kRelaxChair:
      return "relaxChair";
    case 8:
      return "rock";
    case 9:
      return "runningTrack";
    case 10:
      return "walkingTrack";
    case 19:
      return "bath";
    case 20:
      return "dance";
    default:
      return nullptr;
  }
}

std::int32_t Client::GetDeviceOffsetX(std::int32_t deviceType) const {
  const char* name = DeviceAnimName(deviceType);
  // A type without a name, absent params and a null animation all lead to offset 0.
  const TXML_params::ClientAnim* anim = params && name ? params->ClientAnimation(name) : nullptr;
  return anim ? TypeValue(anim->offsetX, 0) : 0;
}

std::int32_t Client::GetDeviceOffsetY(std::int32_t deviceType) const {
  const char* name = DeviceAnimName(deviceType);
  const TXML_params::ClientAnim* anim = params && name ? params->ClientAnimation(name) : nullptr;
  return anim ? TypeValue(anim->offsetY, 0) : 0;
}

PlumoImage* Client::GetDeviceImage(std::int32_t deviceType) const {
  // Types 5, 8, 19, 20 and the seat have an animation name but give no picture here.
  switch (deviceType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case kRelaxChair:
    case 9:
    case 10: {
      const auto found = deviceAnimImages.find(deviceType);
      return found == deviceAnimImages.end() ? nullptr : found->second.Get();
    }
    default:
      return nullptr;
  }
}

bool Client::HasOrderFor(std::int32_t deviceType) const {
  if (!order) return false;
  // An item of the type that is no longer open is passed over.
  for (const OrderItem& item : *order)
    if (IsOpenOfType(item, deviceType)) return true;
  return false;
}

bool Client::WantsHandObject(std::int32_t handKind) const {
  if (handKind == 1) return HasOrderFor(kTowel);
  if (handKind == 2) return HasOrderFor(kJuice);
  return false;
}

bool Client::WantsShower() const { return HasOrderFor(kShower); }

std::int32_t Client::clientMoodLevel() const {
  const std::int32_t limit = patienceLimit;
  // Tested from the worst mood down. With a limit of 30, a wait of 20 or more is angry, 10 to 19
  // impatient, -1 to 9 content and below -1 delighted. The divisions drop fractions: a limit of 10
  // puts the steps at 6 and 3.
  if (wait >= (2 * limit) / 3) return kAngry;
  if (wait >= limit / 3) return kImpatient;
  if (wait < -1) return kDelighted;
  return kContent;
}

ClientsManager* Client::Manager() const { return game ? game->clientsManager : nullptr; }

DeviceSystem* Client::Devices() const { return game ? game->deviceSystem : nullptr; }

}  // namespace Plumo

// Something the player picks up with the mouse and hands to someone: a towel or a juice made by
// their shelf or bar, the energy-bar plate, and the invisible placeholders the level uses while a
// client or a staff member is carried. The level owns them and deletes each once it is both taken
// and delivered.
#pragma once

#include <cstdint>

#include "game/club/TDevice.h"

namespace Plumo {

enum HandObjectKind : std::int32_t {
  HAND_NONE = 0,
  HAND_TOWEL = 1,
  HAND_JUICE = 2,
  HAND_STAFF = 3,
  HAND_CLIENT = 4,
  HAND_PLATE = 5,
};

// The sale task's parameter a towel (1) or a juice (0) counts for; -1 for anything else.
constexpr std::int32_t SaleTaskOf(std::int32_t handKind) {
  return handKind == HAND_TOWEL ? 1 : handKind == HAND_JUICE ? 0 : -1;
}

class HandObject : public TDevice {
 public:
  static constexpr const char* kTowelPicture = "data/devices/towel/towel";
  static constexpr const char* kTowelGlowPicture = "data/devices/towel/towel_glow";
  static constexpr const char* kTowelShadowPicture = "data/devices/towel/towel_shdw";
  static constexpr const char* kJuicePicture = "data/devices/juice/juice";
  static constexpr const char* kJuiceGlowPicture = "data/devices/juice/juice_glow";
  static constexpr const char* kJuiceShadowPicture = "data/devices/juice/juice_shdw";
  static constexpr const char* kPlatePicture = "data/devices/bonuses/energyBar/plate";
  // Click priority of an item lying on the floor.
  static constexpr std::int32_t kItemPriority = 100;
  // Where a handed-over object waits for its removal.
  static constexpr float kOffScreen = -100.0f;

  HandObject();
  ~HandObject() override;

  // Loads the pictures and fields of kinds 1..5; other kinds change nothing.
  void Init(std::int32_t kind, std::int32_t parameter);

  void MarkTaken() { taken = true; }
  bool IsTaken() const { return taken; }
  void MarkDelivered() { delivered = true; }
  bool IsDelivered() const { return delivered; }
  // A towel, a juice or a plate.
  bool IsInUseState() const {
    return handKind == HAND_TOWEL || handKind == HAND_JUICE || handKind == HAND_PLATE;
  }
  void SetPosition(float px, float py);
  // The first device of the level's registry holding this object; none without one.
  TDevice* FindHolderDevice() const;
  // Hands the held object to the client at the device (the level found one who wants it).
  void SendToDevice(TDevice* target);
  // Sends the held object back to its holder.
  void ReturnToHolder();

  void Update() override { ++tickCounter; }
  // Picks the object up from its holder.
  void MouseDown() override;
  void MouseUp() override;
  // Lets the holder draw this object's glow.
  void MouseEnter() override;

  TDevice* holder = nullptr;  // not owned
  bool taken = false;
  bool delivered = false;
  std::int32_t handKind = HAND_NONE;
  std::int32_t parameter = 0;
  SharedItemRef<PlumoImage> glowImage;
  SharedItemRef<PlumoImage> shadowImage;
  std::int32_t tickCounter = 0;
  float pictureOffsetX = 0.0f, pictureOffsetY = 0.0f;
  float offsetPositionX = 0.0f, offsetPositionY = 0.0f;
  Client* carriedClient = nullptr;  // not owned
  // How long the object's particle effect lasts, in ticks before the frame factor; -5 for ever.
  std::int32_t effectTime = -5;
  std::int32_t effectTimer = 0;
  std::int32_t effectId = -1;

 private:
  // The first staff record's scale, offset and size.
  void TakeStaffFrame();
  // The holder it was given, else the registry's device holding it.
  TDevice* Holder() const { return holder != nullptr ? holder : FindHolderDevice(); }
};

}  // namespace Plumo

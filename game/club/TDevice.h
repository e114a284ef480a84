// The base of everything that stands on the club floor and can be clicked: type, price and
// purchase, the client and the staff member at it, the work progress with its bar, the wear that
// breaks it, the signs over it, the pre-break glow, the bonus pulse and an optional particle
// system of its own. The level drives every kind through the virtual operations, in this order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/widgets/Point.h"
#include "game/club/Object.h"

class ParticleSystem;

namespace Plumo {

class Client;
class DeviceSystem;
class Staff;

class TDevice : public Object {
 public:
  // The first level at which devices wear out in classic mode.
  static constexpr std::int32_t kFirstBreakingLevel = 4;
  // Emitters of the particle effects.
  static constexpr std::int32_t kBreakFlashEmitter = 39;
  static constexpr std::int32_t kFanEffectEmitter = 43;
  static constexpr std::int32_t kSmokeEmitter = 44;
  static constexpr std::int32_t kBreakFlashLifetime = 30;
  static constexpr std::int32_t kLongLifetime = 99999;
  // Prices: classic mode, and a level without a price.
  static constexpr std::int32_t kClassicPrice = 150;
  static constexpr std::int32_t kNoLevelPrice = 999;
  // The factory's mark.
  static constexpr std::int32_t kFactoryMark = 3323;
  // Device types the base asks about.
  static constexpr std::int32_t kTypeFan = 12;
  static constexpr std::int32_t kTypeFreeze = 13;
  static constexpr std::int32_t kTypeJuice = 21;
  static constexpr std::int32_t kTypeTowel = 22;
  // The pictures every device loads.
  static constexpr const char* kScaleBackPicture = "data/game_bonuses/scale_bg";
  static constexpr const char* kScalePicture = "data/game_bonuses/scale";
  static constexpr const char* kProgressPicture = "data/objects/prgrss_ind";
  static constexpr const char* kButtonScalePicture = "data/ui/b_scale_2";
  static constexpr const char* kBrokenSignPicture = "data/devices/brokenSign";
  static constexpr const char* kBrokenSignHoverPicture = "data/devices/brokenSign_overed";
  static constexpr const char* kWantStaffPicture = "data/devices/wantStaff";
  static constexpr const char* kWantStaffHoverPicture = "data/devices/wantStaff_overed";
  static constexpr const char* kBuySignPicture = "data/devices/buySign";
  static constexpr const char* kBuySignHoverPicture = "data/devices/buySign_overed";
  static constexpr const char* kBuySignGrayPicture = "data/devices/buySign_gray";
  static constexpr const char* kBuySignGrayHoverPicture = "data/devices/buySign_grayOvered";
  static constexpr std::array<const char*, 12> kPictures = {
      kScaleBackPicture,  kScalePicture,           kProgressPicture,    kButtonScalePicture,
      kBrokenSignPicture, kBrokenSignHoverPicture, kWantStaffPicture,   kWantStaffHoverPicture,
      kBuySignPicture,    kBuySignHoverPicture,    kBuySignGrayPicture, kBuySignGrayHoverPicture};
  // Progress forms of DrawProgress.
  static constexpr std::int32_t kProgressBar = 0;
  static constexpr std::int32_t kProgressIndicator = 1;
  static constexpr std::int32_t kProgressButton = 2;

  // Loads the pictures, draws the wear limit and chooses the price.
  TDevice();
  // Deletes the own particle system; the level's fan effect is left running.
  ~TDevice() override = 0;

  virtual void StartUse() {}
  virtual void DrawBack(Graphics&) {}
  virtual void DrawWithClient(Graphics&) {}
  virtual void DrawClientFront(Graphics&) {}
  virtual void AnimStep() {}
  // Once per tick.
  virtual void Update() {}
  // Once per frame update, with the step factor.
  virtual void UpdateF(float) {}
  virtual void MouseDown() {}
  virtual void CancelStaffCall() {}
  virtual void MouseUp() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // Plays "Money_fly" and the advisor's buy-device line.
  virtual void OnBought();
  virtual void Reserve(std::int32_t) {}
  virtual void Unreserve(std::int32_t) {}
  // Two queries no kind overrides and nothing asks.
  virtual bool QueryTrue() { return true; }
  virtual bool QueryFalse() { return false; }
  // The staff member with that instance id has arrived.
  virtual void OnStaffArrived(std::int32_t) {}
  // A notification nothing sends.
  virtual void Notify(std::int32_t, std::int32_t) {}
  // Asks the level to re-sort its drawing order.
  virtual void ResortDrawOrder();
  // The client waits on the idle device: the bar pulses red.
  virtual void SetWaitPulse(bool on) { waitPulse = on; }
  // The placed bonuses answer whether their effect runs.
  virtual bool IsWorking() { return false; }

  void SetParticlesWanted(bool wanted) { particlesWanted = wanted; }
  // When wanted: the device's own particle system, initialised.
  void CreateParticleSystem();
  void UpdateParticles();
  void UpdateParticlesDelta(float step);
  void DrawParticles(Graphics& g);

  // When bought, the price leaves the level's money; outside classic the prices of the devices
  // still for sale rise.
  void SetBought(bool value);
  // One finished use: may break the device (flash and smoke).
  void CountUse();
  // Never in classic mode before level 4.
  bool IsBroken() const;
  // Clears the wear and the smoke, counts a repair task and draws a new wear limit.
  void Repair();
  // The fan's effect over a device at work, in the level's particle system.
  void StartFanEffect();
  void StopFanEffect();
  // The two halves of a break: the flash and the lasting smoke, in the own particle system.
  void PuffBreak();
  void StartSmoke();
  // One tick of work; true on the tick the work ends.
  bool WorkStep();
  void StartBlink();
  void BlinkStep();
  void PulseStep();
  // Where the client stands: the work position plus the client's offset for this type.
  Point GetClientPoint(Client* who) const;

  // The signs over the device at (sx, sy).
  void DrawSigns(Graphics& g, std::int32_t sx, std::int32_t sy);
  // form: kProgressBar, kProgressIndicator or kProgressButton.
  void DrawProgress(Graphics& g, std::int32_t form, std::int32_t unused, float scale);
  void DrawBlink(Graphics& g, PlumoImage* picture);
  void DrawBonusPulse(Graphics& g);
  // Cel n of the picture's grid, unscaled, top-left at (px, py); nothing outside the grid.
  void DrawCel(Graphics& g, PlumoImage* picture, std::int32_t px, std::int32_t py, std::int32_t cel,
               float unusedA = 0.0f, float unusedB = 0.0f);
  // The hand object with that id, moved onto the device and drawn with its shadow and glow.
  void DrawHandObjects(Graphics& g, std::int32_t id, std::int32_t dx, std::int32_t dy,
                       std::int32_t unusedA = 0, std::int32_t unusedB = 0);

  // A carried client may be dropped here; a working fan speeds only such devices.
  bool takesClients = true;
  // A client is on the device and at work (a seat: seated); the want-staff sign shows for it.
  bool clientWorking = false;
  bool notSeat = true;
  bool workSoundOn = false;
  std::int32_t typeId = 0;
  std::int32_t workOffsetX = 0, workOffsetY = 0;
  bool forSale = false;
  bool bought = false;
  std::int32_t price = kClassicPrice;
  float walkPointX = 0.0f, walkPointY = 0.0f;
  float spot1X = 0.0f, spot1Y = 0.0f;
  float spot2X = 0.0f, spot2Y = 0.0f;
  std::unique_ptr<ParticleSystem> particles;
  float barX = 0.0f, barY = 0.0f;
  float signX = 0.0f, signY = 0.0f;
  float fanEffectX = 0.0f, fanEffectY = 0.0f;
  std::int32_t fanEffectId = -1;
  float smokeX = 0.0f, smokeY = 0.0f;
  std::int32_t smokeEffectId = -1;
  bool smokeOn = false;
  std::int32_t wearLimit = 0;
  bool particlesWanted = false;
  bool dropHighlight = false;
  bool holdWork = false;
  Client* client = nullptr;
  bool targeted = false;
  std::int32_t animFrame = 0;
  std::int32_t animDelay = 1;
  std::int32_t animTicks = 0;
  SharedItemRef<PlumoImage> workPicture;
  Staff* staff = nullptr;
  bool staffComing = false;
  std::int32_t instanceId = -1;
  std::int32_t handObjectId = -1;
  std::int32_t clickPriority = 0;
  bool working = false;
  std::int32_t progress = 0;
  std::int32_t waitTicks = 0;
  std::int32_t workLength = 0;
  SharedItemRef<PlumoImage> scaleBackImage;
  SharedItemRef<PlumoImage> scaleImage;
  SharedItemRef<PlumoImage> progressImage;
  SharedItemRef<PlumoImage> buttonScaleImage;
  std::int32_t barInsetX = 1, barInsetY = 2;
  std::int32_t barWidth = 60;
  std::int32_t barHeight = 8;
  std::int32_t progressLastCel = -1;
  bool attention = false;
  std::int32_t look = 0;
  bool animActive = false;
  bool handObjectHovered = false;
  std::int32_t hoveredHandObjectId = -1;
  bool waitPulse = false;
  std::int32_t pulseRed = 0;
  std::int32_t pulseDirection = 1;
  std::int32_t plateOffsetX = 0, plateOffsetY = 0;
  Rect hoverRect;
  std::int32_t factoryMark = 0;
  bool blinking = false;
  std::int32_t blinkAlpha = 100;
  std::int32_t blinkHold = 0;
  std::int32_t blinkSpeed = 5;
  bool blinkDone = false;
  bool pulseOn = false;
  float pulseStep = 0.03f;
  float pulseScale = 1.0f;
  float pulseEnd = 2.0f;
  std::int32_t pulseAlpha = 255;
  std::int32_t useCount = 0;
  bool wears = true;
  bool repairCalled = false;
  SharedItemRef<PlumoImage> brokenSign, brokenSignHover;
  bool hovered = false;
  bool showSigns = false;
  SharedItemRef<PlumoImage> wantStaffSign, wantStaffSignHover;
  SharedItemRef<PlumoImage> buySign, buySignHover, buySignGray, buySignGrayHover;
  bool trainCalled = false;
  // Plain storage of the level entry and the upgrade records; nothing in the club reads it.
  std::int32_t levelValue = -1;
  std::int32_t part = -1;
  std::int32_t level = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> cellsA, cellsB;

 protected:
  // Classic mode below level 4: nothing breaks yet.
  static bool IsEarly();
  // A new wear limit: 10..14 outside classic in the first 8 minutes of the level, else 5..7.
  std::int32_t DrawWearLimit() const;
  DeviceSystem* Registry() const;

 private:
  void DrawBuySign(Graphics& g, std::int32_t sx, std::int32_t sy);
  void DrawQueueMarker(Graphics& g);
  void DrawBar(Graphics& g);
  void DrawIndicator(Graphics& g, float scale);
  void DrawButtonScale(Graphics& g);
  // progress / workLength of the given full size, within 0..full.
  std::int32_t Fill(std::int32_t full) const;
};

}  // namespace Plumo

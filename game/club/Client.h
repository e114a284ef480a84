// A visitor of the club: it strolls along the street, walks in, takes an order at a reception
// seat, is sent from device to device, pays in smiles and money and leaves. Its patience runs
// while it waits; its mood follows from it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/Rect.h"
#include "game/club/OrderItem.h"
#include "game/club/TBody.h"

class TweenEffect;

namespace Plumo {

class ClientsManager;
class DeviceSystem;
class Graphics;
class FlyingItem;
class TDevice;

// The depth scale of a body whose foot is at y: 0.625 at 50, growing to 1.0 at 300 and beyond.
float ClientDepthScale(float y);

// The application's logical width, 1024 without an application.
float StreetWidth();

// Items of a survival or relax order after m whole minutes; each draw is RandRange(100).
std::int32_t SurvivalItemCount(std::int32_t minutes, std::int32_t firstDraw,
                               std::int32_t secondDraw);

class Client : public TBody {
 public:
  // Client states.
  static constexpr std::int32_t kAtDoor = 0;
  static constexpr std::int32_t kInClub = 1;
  static constexpr std::int32_t kStrolling = 2;
  static constexpr std::int32_t kWalkingOut = 3;
  static constexpr std::int32_t kWalkingIn = 4;
  static constexpr std::int32_t kGone = 6;
  static constexpr std::int32_t kWalkingAway = 7;
  static constexpr std::int32_t kLeavingClub = 8;
  // The facing of a body that stands.
  static constexpr std::int32_t kStanding = 5;
  // Mood codes.
  static constexpr std::int32_t kContent = 29;
  static constexpr std::int32_t kAngry = 30;
  static constexpr std::int32_t kImpatient = 31;
  static constexpr std::int32_t kDelighted = 32;
  // Animation codes.
  static constexpr std::int32_t kAnimNone = -1;
  static constexpr std::int32_t kAnimWalkDown = 0;
  static constexpr std::int32_t kAnimWalkUp = 1;
  static constexpr std::int32_t kAnimWalkRight = 2;
  static constexpr std::int32_t kAnimWalkLeft = 3;
  static constexpr std::int32_t kAnimFury = 4;
  static constexpr std::int32_t kAnimStand = 5;
  static constexpr std::int32_t kAnimImpatient = 6;
  static constexpr std::int32_t kAnimThinking = 7;
  static constexpr std::int32_t kAnimThinkingEnd = 8;
  static constexpr std::int32_t kAnimDevice = 9;
  // Voice kinds.
  static constexpr std::int32_t kVoiceGreet = 0;
  static constexpr std::int32_t kVoiceMeh = 1;
  static constexpr std::int32_t kVoiceDecide = 2;
  static constexpr std::int32_t kVoiceLosePatience = 3;
  static constexpr std::int32_t kVoiceThankful = 6;
  static constexpr std::int32_t kVoiceKinds = 7;
  static constexpr std::int32_t kVoiceCooldown = 300;
  // Device types the client itself names.
  static constexpr std::int32_t kSeat = 0;
  static constexpr std::int32_t kRelaxChair = 7;
  static constexpr std::int32_t kShower = 11;
  static constexpr std::int32_t kJuice = 21;
  static constexpr std::int32_t kTowel = 22;
  static constexpr std::int32_t kDeviceTypes = 29;
  // Slots of the body's walk pictures.
  static constexpr std::size_t kStandImage = 0;
  static constexpr std::size_t kWalkDownImage = 1;
  static constexpr std::size_t kWalkUpImage = 2;
  static constexpr std::size_t kWalkRightImage = 3;
  static constexpr const char* kMarkerPicture = "data/tutorial/images/client";
  static constexpr const char* kOrderBackground1 = "data/clients/order_bg_1";
  static constexpr const char* kOrderBackground2 = "data/clients/order_bg_2";
  static constexpr const char* kOrderIconFolder = "data/clients/orders/";
  static constexpr const char* kAngrySmilePicture = "data/ui/smile_down";

  // A smile flying to the survival counter, with the particle effect that follows it.
  struct FlyingSmile {
    std::unique_ptr<FlyingItem> item;
    bool alive = false;
    std::int32_t effectId = -1;
  };

  Client();
  ~Client() override;

  // The client's animation folder for a device type ("devices/bike"), empty for types without
  // one. Pure: the loading thread calls it.
  static std::string GetDeviceAnimFolder(std::int32_t deviceType);
  // The picture folder of a client type ("data/client_3_e/" for type 2).
  static std::string PictureFolder(std::int32_t clientType);
  // The clients.json section of the client's animation on a device type; null for none.
  static const char* DeviceAnimName(std::int32_t deviceType);

  // Set-up and order.
  void Setup(bool nearDoor);
  void InitTweens();
  void TakeOrder();
  void TakeRandomOrder();
  void RequestHandObject();
  bool HasOrderFor(std::int32_t deviceType) const;
  bool WantsHandObject(std::int32_t kind) const;
  bool WantsShower() const;
  bool IsInState(std::int32_t s) const { return state == s; }

  // Behaviour.
  void clientUpdate(std::int32_t index);
  void UpdateF(float dt);
  void Route(char code);
  void GoToDevice(TDevice* target);
  std::int32_t clientMoodLevel() const;
  // In its last patience points: locked, it takes no more clicks.
  bool OutOfPatience() const;
  void PaySmiles();
  void SettleSurvivalSmiles();
  void LaunchAngrySmile();
  void PlayVoice(std::int32_t kind);
  void OnArrivalAnimationEnd();
  // Stops the smiles in flight and their particle effects (before the client is deleted).
  void DropFlyingSmiles();

  // Animation.
  std::int32_t GetAnimState();
  PlumoImage* GetStateImage(std::int32_t code);
  std::int32_t GetAnimDelay(std::int32_t code) const;
  SharedItemRef<PlumoImage> GetMoodImage(bool large) const;
  void AnimationStep(float dt);
  // The type's offsets of its animation on a device type; 0 for other types.
  std::int32_t GetDeviceOffsetX(std::int32_t deviceType) const;
  std::int32_t GetDeviceOffsetY(std::int32_t deviceType) const;
  // The device picture of types 1, 2, 3, 4, 6, 7, 9 and 10; none for the others.
  PlumoImage* GetDeviceImage(std::int32_t deviceType) const;

  // The level's clients manager and device registry, when there are.
  ClientsManager* Manager() const;
  DeviceSystem* Devices() const;

  // Drawing (ClientDraw.cpp).
  void Draw(Graphics& g) override;
  // Cel c of the picture scaled by the depth scale (mirrored on request), its scaled top-left
  // corner at (x, y); nothing for an empty picture, a grid below 1 x 1 or a cel outside it.
  void DrawCel(Graphics& g, PlumoImage* picture, float x, float y, std::int32_t cel, bool mirror);
  // The mood face over the box's head with the patience bar.
  void DrawMood(Graphics& g, const Rect& r, float depthScale);
  // The bubble of the open order items over the mood face; order may be null.
  void DrawOrderBubble(Graphics& g, const Order* shown, const Rect& r, float depthScale);
  void SetMoodTweenPosition(std::int32_t px, std::int32_t py, SharedItemRef<PlumoImage> picture);

  // Interaction: the player's click and hover, a device or hand object finished, the spots.
  // The order item of that type is done: pay, the shower, the leave, a towel or juice request.
  void FinishDeviceUse(std::int32_t deviceType);
  // At the device's first (second) spot, which becomes the client's device.
  void SetTargetDevice(TDevice* target);
  void SetTargetDeviceSecondSpot(TDevice* target);
  // A carried towel (1) or juice (2) reaches the client.
  void ServeHandObject(std::int32_t handKind);
  // Picks the client up, swaps it with the carried one, or hands it the carried item.
  void HandleClick();
  // The pointer is over the unlocked client; lights it when it wants the carried item.
  bool MouseOver(std::int32_t px, std::int32_t py);
  void ClearHighlight() { highlight = false; }

  bool showerAdded = false;
  bool orderTaken = false;
  bool locked = true;
  bool leavesWithoutPay = false;
  std::int32_t payment = 0;
  bool tutorialMarker = false;
  SharedItemRef<PlumoImage> tutorialMarkerImage;
  std::int32_t markerAlpha = 0;
  std::int32_t markerTimer = 0;
  std::int32_t markerPeriod = 2;
  std::int32_t markerStep = 5;
  std::map<std::int32_t, std::int32_t> voiceCooldowns;
  std::int32_t id = -1;
  std::int32_t clientType = 0;
  bool wantsJuice = false;
  bool wantsTowel = false;
  SharedItemRef<PlumoImage> orderBackground1;
  SharedItemRef<PlumoImage> orderBackground2;
  std::array<SharedItemRef<PlumoImage>, kDeviceTypes> orderIcons;
  std::vector<std::unique_ptr<TweenEffect>> iconTweens;
  std::int32_t iconLift = 0;
  bool showOrder = false;
  std::int32_t doorWaitLimit = 300;
  std::int32_t doorWaitCounter = 100;
  std::int32_t hearts = 1;
  std::int32_t bonusSmiles = 0;
  std::int32_t strollCounter = 0;
  bool thinkingDone = false;
  SharedItemRef<PlumoImage> standThinkingImage;
  SharedItemRef<PlumoImage> standThinkingEndImage;
  SharedItemRef<PlumoImage> sitImage;
  // By device type: see DeviceAnimName.
  std::map<std::int32_t, SharedItemRef<PlumoImage>> deviceAnimImages;
  SharedItemRef<PlumoImage> furyImage;
  std::int32_t cellRows = 1;
  std::int32_t cellCols = 1;
  // The box with which the level finds the device under the carried client.
  Rect dropBox;
  bool dropBoxFixed = false;
  bool animating = false;
  std::int32_t standPauseCounter = 0;
  bool arrived = false;
  std::int32_t lastMood = kContent;
  bool smilesSettling = false;
  bool smilesPending = false;
  std::vector<FlyingSmile> flyingSmiles;
  bool mirrorNextFrame = false;
  std::int32_t state = kStrolling;
  bool visible = true;
  TDevice* device = nullptr;  // not owned
  std::unique_ptr<Order> order;
  std::unique_ptr<TweenEffect> moodTween;
  // Patience runs while it is set: from the end of the thinking animation, except while a device
  // works for the client.
  bool patienceRunning = false;
  std::int32_t wait = -1;
  std::int32_t patienceLimit = 1;
  std::int32_t handObjectTicket = 0;
  bool thinkingShown = false;
  bool leavingAngry = false;
  bool landed = false;
  bool arrivalDone = false;
  bool highlight = false;
  std::int32_t lastFinishedType = OrderItem::kNoDevice;
  bool pendingTransition = false;
  bool transitionReady = false;

 private:
  // The type's table entry t of a per-type list, or the fallback outside the table.
  template <typename T>
  T TypeValue(const std::vector<T>& list, T fallback) const {
    if (clientType < 0 || static_cast<std::size_t>(clientType) >= list.size()) return fallback;
    return list[static_cast<std::size_t>(clientType)];
  }
  void LoadPictures();
  void AppendItemLimited(const OrderItem& item);
  // Walk-away waypoint with the street's y base (40 strolling, 50 leaving).
  void AddStreetWaypoint(float yBase);
  // The second door point for an entering client, the first for a leaving one.
  void AddDoorPoint(bool entering);
  // The interior manager's entrance door opens.
  void OpenDoor();
  void RenewMoodPicture();
  // The clients.json section of an animation code's picture and rectangle; null for none.
  const char* AnimName(std::int32_t code) const;
  bool DeviceWorksForMe() const;
  void StepWaitingAtDoor();
  void StepGoingToDevice();
  void StepStrolling();
  void StepLeavingToStreet();
  void StepEntering();
  void StepLeavingThroughClub();
  void StrollDecision();
  void WaitStep();
};

}  // namespace Plumo

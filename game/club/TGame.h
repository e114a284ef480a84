// The running level: built in named, logged steps by the in-game widget, which drives it through
// its virtual operations. It owns everything on the club floor for the length of the level and
// keeps the level's clock, money, smiles, score and state letter.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/data/levelsSystem.h"
#include "game/shell/StageListener.h"

class ParticleSystem;
class TAudio;
class TweenEffect;

namespace Plumo {
class Client;
class ClientsManager;
class DeviceSystem;
class FlyingItem;
class GameGraph;
class Graphics;
class HandObject;
class Object;
class PassersManager;
class PauseMenu;
class Staff_manager;
class Statistic;
class TBody;
class TDevice;
class TGameWidget;
class TXML_params;
class TaskList;
class UI_folder_manager;
class interierManager;
}  // namespace Plumo

class TGame : public GameTheater::StageListener {
 public:
  // Actor results the level acts on.
  static constexpr std::int32_t kIntroClosed = 5;
  static constexpr std::int32_t kReplay = 6;
  static constexpr std::int32_t kGoOn = 7;
  static constexpr std::int32_t kBackToMap = 8;
  static constexpr std::int32_t kRestart = 9;
  static constexpr std::int32_t kPauseResumed = 10;
  static constexpr std::int32_t kPauseRestart = 11;
  // The engine's code of the Escape key.
  static constexpr std::int32_t kEscapeKey = 24;
  static constexpr std::int32_t kNormalCursor = 0;
  static constexpr std::int32_t kDragCursor = 11;
  // The money at which the fifth level's lesson goes on to buying a device.
  static constexpr std::int32_t kLessonMoney = 150;

  // The HUD zone object (a device drawn as the first cel of its picture).
  class sUI_zone;

  // A carried client or item on its way to a device.
  struct FlyingTransfer {
    std::int32_t kind = 0;  // object kind: 1 a client, 3 an item
    Plumo::TDevice* device = nullptr;
    std::int32_t handObjectId = -1;
    Plumo::FlyingItem* item = nullptr;  // owned
    std::int32_t unused = 0;
    Plumo::Client* client = nullptr;
  };
  // A payment flying to the money counter.
  struct MoneyFlyer {
    Plumo::FlyingItem* item = nullptr;  // owned
    std::uint8_t alive = 0;
    std::int32_t effectId = -1;
    std::int32_t amount = 0;
  };
  struct PointF {
    float x = 0.0f;
    float y = 0.0f;
  };

  // Builds the level in its logged steps and registers it as the running one.
  explicit TGame(Plumo::TGameWidget* owner);
  // Deletes what the level owns; clears the registry and the tutorial's listener only while
  // they name this level.
  ~TGame() override;
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  void OnActorClosed(std::wstring name, std::int32_t result) override;
  void OnTutorialMessage(std::string message) override;
  // One tick of 10 ms.
  virtual void Update();
  // One frame of dt update steps.
  virtual void UpdateF(float dt);
  virtual void Draw(Plumo::Graphics* g);
  virtual void DrawOverlay(Plumo::Graphics* g);
  virtual void KeyDown(std::int32_t key);
  // Escape opens the pause menu.
  virtual void KeyUp(std::int32_t key);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // With 0, opens the pause menu unless a pause menu, the result screen or the interior offer
  // is up.
  virtual void Pause(std::int32_t reason);
  virtual void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button);
  virtual void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button);
  virtual void MouseMove(std::int32_t x, std::int32_t y);
  virtual void MouseDrag(std::int32_t x, std::int32_t y);

  // Construction steps.
  void LoadParams();
  void GameRestart();
  void InitInterierManager();
  void InitPasserManager();
  void SetUIZone();
  void InitStaffManager();
  void InitLevelSettings();
  void InitDeviceSystem();
  void InitBonusSystem();
  void reloadDevicesTypesList();
  void InitClientsManager();
  void InitGameGraph();
  void InitTasks();
  void InitUIFolderManager();
  void InitLevelBanner();
  // Stops the level and offers the interior upgrade on the levels that have one.
  void OfferInteriorUpgrade();
  // Rebuilds the list of walking bodies and sorts it.
  void refreshDynamicAndStaticList();
  // By y, an exchange sort (equal y never swap directly, but it is not stable).
  void SortBodies(bool sort);
  // Rebuilds the static drawing list and sorts it by foot y (each call counted in sortRequests).
  void SortStaticObjects();

  // Hand objects.
  std::int32_t NextHandObjectId() { return ++nextHandObjectId; }
  Plumo::HandObject* FindHandObjectById(std::int32_t id) const;
  // 0 when no hand object has the id.
  std::int32_t GetHandObjectKindById(std::int32_t id) const;
  // -1 when no hand object has the id.
  std::int32_t GetHandObjectLookById(std::int32_t id) const;
  // Every towel or juice handed to a client ends here, whatever the road: the client is served
  // and the sale counted, the table holding the item and the hand let go of it, and the item is
  // put away, taken and delivered.
  void HandOver(Plumo::HandObject* item, Plumo::Client* client);
  // The carried item dropped on the device goes to the client there when it wants it and is not
  // in its last patience; the click is then the device's. False, and nothing changes, otherwise.
  bool HandOverAtDevice(Plumo::TDevice* device);

  // Tick parts.
  void UpdateHandPath();
  void UpdateHandObjectTimers();
  void SpawnWinParticles(float dt);

  // Smiles, money, score and level end.
  void AddSmiles(std::int32_t n);
  void LoseSmiles(std::int32_t n);
  // Takes the amount from the money, stopping at 0.
  void SpendMoney(std::int32_t amount);
  void AddMoney(std::int32_t amount);
  void CloseDoor();
  void LevelWin();
  void CalculateLevelScore();
  std::int32_t TimeBonus() const;
  void ShowResult();
  bool IsWithinGoldTime() const;
  bool IsWithinSilverTime() const;
  // Survival: the elapsed time under "survivalLevelTime_" + reached level when it is longer;
  // then the user is saved.
  void SaveSurvivalTime();
  // The money made in the level above its start money; 0 without a record.
  std::int32_t EarnedMoney() const;
  // "relaxLastTotalMoney" = "relaxTotalMoney", which grows by the money earned.
  void BankRelaxMoney();
  // BankRelaxMoney, then saved.
  void SaveRelaxTotals();
  void ResetRelaxProgress();

  // Events.
  // Runs again when neither a result screen nor a pause menu is open; drops the task dialog.
  void Resume();
  // An open pause menu closes as resumed.
  void PauseOnFocusLost();
  void OnInteriorUpgraded();
  void StartLevelTutorial();
  void StopLevelAudio();
  // Marks the level's cursor for a refresh (when there is a level); mode 0 sets the dragging
  // cursor, 1 the normal one, others nothing.
  static void UpdateCursor(TGame* level, std::int32_t mode);
  void PlayActionSound();
  void PlayFoodFlySound();
  void BlinkFirstButton();
  void BlinkButton(std::int32_t index);
  void SelectHandObjectHolder(std::int32_t id);
  bool IsDeviceTargeted(const Plumo::TDevice* device) const;
  bool IsClientInTransit(const Plumo::Client* client) const;
  // The hand object is in the player's hand or flying; the level's overlay draws it then.
  bool IsHandObjectAway(std::int32_t id) const;
  // The hand object is flying to a device or its client.
  bool IsHandObjectInFlight(std::int32_t id) const;
  void DrawHeldHandObject(Plumo::Graphics* g, std::int32_t id);
  void DrawHandObjectOnPath(Plumo::Graphics* g, std::int32_t id, std::int32_t dx, std::int32_t dy);
  void DrawHandObjectPicture(Plumo::Graphics* g, std::int32_t id, std::int32_t dx, std::int32_t dy);
  // The task list as the task dialog ('T') or the result screen ('S') draws it at (x0, y0).
  void DrawTaskList(Plumo::Graphics& g, std::int32_t x0, std::int32_t y0, char mode);

  // Input, client routing and hand objects (TGameInput*.cpp, TGameDevices.cpp).
  // Starts the flight of what the cursor carries to the device (its first or second spot).
  void SendClientToDevice(Plumo::TDevice* device);
  void SendClientToDeviceSecondSpot(Plumo::TDevice* device);
  // The clickable device under the point; none when a client or passer-by is on top.
  Plumo::TDevice* FindObjectAt(std::int32_t x, std::int32_t y);
  void UpdateHover(std::int32_t x, std::int32_t y);
  // Each device hears whether the point lies on its sign.
  void HoverDevicesAt(std::int32_t x, std::int32_t y);
  void ClickClientAt(std::int32_t x, std::int32_t y);
  void RightClickClientAt(std::int32_t x, std::int32_t y);
  // Coins flying from (x + 35, y + 25) to the money counter; the amount counts on landing.
  void SpawnMoneyFlyer(float x, float y, std::int32_t amount);
  // The slide of the picked-up item's picture towards (x, y).
  void PlanHandObjectPath(float x, float y, std::int32_t id);
  // A new hand object of kind 1..5 in the level's list; its id, or -1.
  std::int32_t CreateHandObject(std::int32_t kind, std::int32_t parameter);
  // The move point while no button is down, else the drag point.
  std::int32_t CursorX() const { return buttonLetter == 'n' ? moveX : dragX; }
  std::int32_t CursorY() const { return buttonLetter == 'n' ? moveY : dragY; }

  Plumo::TGameWidget* GetOwner() const { return owner; }
  // The classic clock runs or stands.
  void SetTimerRunning(bool running) { timerRunning = running; }
  // The level's record; null when the level tables have none.
  const gameSystem::levelsSystem::LevelRecord* GetRecord() const { return record; }
  // Looked up once at construction; tests may point it at a record of their own.
  const gameSystem::levelsSystem::LevelRecord* record = nullptr;

  Plumo::Statistic* resultScreen = nullptr;  // not owned: the Stage has it
  Plumo::PauseMenu* pauseMenu = nullptr;     // not owned
  Plumo::TXML_params* params = nullptr;
  Plumo::Client* juiceTutorialClient = nullptr;
  std::uint8_t cursorChanged = 0;
  std::uint8_t resultScreenShown = 0;
  // The current device price outside classic mode; -1 none.
  std::int32_t devicePrice = -1;
  std::vector<std::int32_t> devicePriceLadder;
  // Index of devicePrice in the ladder; raised by the registry with every purchase.
  std::int32_t devicePriceStep = 0;
  std::vector<std::int32_t> staffPriceLadder;
  std::int32_t staffPriceStep = 0;
  // 0 gold possible, 1 gold lost (animation), 2 silver possible, 3 silver lost, 4 none.
  std::int32_t trophyStage = 0;
  TweenEffect* goldTrophyTween = nullptr;    // owned
  TweenEffect* silverTrophyTween = nullptr;  // owned
  std::int32_t timeBackgroundX = 0, timeBackgroundY = 0;
  // 'u' up, 'd' down, 'n' none.
  char smileArrow = 'n';
  std::int32_t smileArrowCounter = 0;
  std::int32_t smileArrowDuration = 100;
  std::uint8_t smileArrowActive = 0;
  std::vector<Plumo::TBody*> bodies;  // not owned
  // 'i' initial or running, 'p' stopped by a dialog, 'c' scored, 'G' 'S' 'N' 'U' results,
  // 'l' survival lost.
  char stateLetter = 'i';
  std::int32_t goldTime = 0, silverTime = 0;
  std::int32_t nextHandObjectId = -1;
  Plumo::TGameWidget* owner = nullptr;
  TAudio* audio = nullptr;
  Plumo::TaskList* taskList = nullptr;
  bool timerRunning = false;
  ParticleSystem* particles = nullptr;
  std::int32_t smileBarLevel = 0;
  std::int32_t smiles = 0;
  std::uint8_t smileCapSoundPlayed = 0;
  std::int32_t smileCap = 0;
  std::int32_t tickCount = 0;
  std::int32_t totalCash = 0;
  std::int32_t money = 0;
  // Survival and relax only.
  std::int32_t moneyEarned = 0;
  std::int32_t elapsed = 0;
  std::int32_t levelScore = 0;
  std::int32_t totalScore = 0;
  std::int32_t timeBonus = 0;
  std::int32_t totalStars = 0;
  std::int32_t survivalCounter = -1;
  float exitX = 605.0f, exitY = 133.0f;
  PointF firstDoorPoint{605.0f, 65.0f};
  PointF secondDoorPoint{555.0f, 65.0f};
  std::uint8_t entranceWait = 0;
  std::array<std::uint8_t, 6> debugSwitches{};
  std::uint8_t stopped = 1;
  std::uint8_t interiorOfferLevel = 0;
  Plumo::ClientsManager* clientsManager = nullptr;  // owned
  std::uint8_t clientsReady = 0;
  std::vector<Plumo::HandObject*> handObjects;          // owned
  Plumo::Staff_manager* staffManager = nullptr;         // owned
  Plumo::UI_folder_manager* uiFolderManager = nullptr;  // owned
  sUI_zone* uiZone = nullptr;                           // owned
  Plumo::interierManager* interiorManager = nullptr;    // owned
  Plumo::PassersManager* passersManager = nullptr;      // owned
  std::uint8_t passersReady = 0;
  std::uint8_t interiorOfferShown = 0;
  std::uint8_t interiorUpgradeDone = 0;
  Plumo::GameGraph* gameGraph = nullptr;  // owned
  std::uint8_t tutorialDeferred = 0;
  // The carried item under the cursor; -1 none.
  std::int32_t heldObjectId = -1;
  Plumo::TDevice* staffSourceDevice = nullptr;

  // Input state.
  std::int32_t moveX = 0, moveY = 0;
  std::int32_t dragX = 0, dragY = 0;
  std::int32_t pressX = 0, pressY = 0;
  // 'n' none, 'l' left, 'r' right, 'm' middle.
  char buttonLetter = 'n';
  std::uint8_t dragging = 0;
  std::uint8_t clickConsumed = 0;
  std::uint8_t pickedUpThisClick = 0;
  // The grab offset of the held object and where a carried thing was picked up.
  std::int32_t grabOffsetX = 0, grabOffsetY = 0;
  PointF carryOrigin;
  // Pick-up animation: nothing fills it, so it stays empty.
  std::vector<PointF> pickupAnimation;
  std::int32_t pickupPhase = 0;

  // Hand path: per point x, y, target, started bit, counter and delay; one shared step.
  std::vector<float> handPathX, handPathY, handPathTargetX, handPathTargetY;
  std::vector<std::uint8_t> handPathStarted;
  std::vector<std::int32_t> handPathCounters, handPathDelays;
  float handPathDx = 0.0f, handPathDy = 0.0f;

  std::uint8_t clickReady = 1;
  std::int32_t clickCooldownCounter = 0;
  std::int32_t clickCooldown = 0;
  Plumo::SharedItemRef<Plumo::PlumoImage> moneyIcon;
  Plumo::SharedItemRef<Plumo::PlumoImage> moneyIconSmall;
  std::int32_t angryClients = 0;
  std::int32_t angryLimit = 20;
  std::uint8_t startBannerActive = 0;
  std::uint8_t won = 0;
  std::int32_t winDelayCounter = 0;
  std::int32_t winDelay = 0;
  std::uint8_t bannerDone = 0;
  TweenEffect* bannerTween = nullptr;  // owned
  std::uint8_t bannerParticlesSpawned = 0;
  bool hoverActive = false;
  std::uint8_t doorClosed = 0;
  std::uint8_t closedSignFalling = 0;
  Plumo::SharedItemRef<Plumo::PlumoImage> closedSign;
  PointF closedSignPos{180.0f, -150.0f};
  PointF closedSignTarget{180.0f, -8.0f};
  float closedSignSpeed = 12.626262f;
  float closedSignMaxSpeed = 25.0f;
  float closedSignTime = 2.0f;
  float closedSignMinStep = 0.02f;
  TweenEffect* trophyTween = nullptr;  // owned
  Plumo::DeviceSystem* deviceSystem = nullptr;
  std::vector<FlyingTransfer*> transfers;  // owned
  std::vector<FlyingTransfer*> finishedTransfers;
  std::vector<MoneyFlyer> moneyFlyers;
  std::int32_t stars = 0;

  // Staff: hired count and limit, hires made with the staff button, the staff place in use.
  std::int32_t staffCount = 0;
  std::int32_t staffMax = 0;
  std::int32_t hireCount = 0;
  Plumo::TDevice* currentPlace = nullptr;

  std::int32_t sortRequests = 0;

  // Drawing (TGameDraw*.cpp): the HUD, the clock, the static list and its merge with the bodies.
  void DrawHUD(Plumo::Graphics* g);
  void DrawClock(Plumo::Graphics* g, std::int32_t ticks);
  // Once the door has closed, the "closed" sign as far down as its fall has brought it, over the
  // middle of the doorway (at its own x without a door).
  void DrawClosedSign(Plumo::Graphics* g);
  void CollectStaticObjects(std::vector<Plumo::Object*>& list);
  void MergeDrawLists();
  std::vector<Plumo::Object*> staticObjects;  // not owned
  std::vector<Plumo::Object*> drawList;       // not owned
  std::vector<Plumo::Object*> hiddenList;     // not owned

 protected:
  // What the level made itself; the public pointers above name them (tests may point them at
  // objects of their own).
  std::unique_ptr<Plumo::ClientsManager> ownClientsManager;
  std::unique_ptr<Plumo::DeviceSystem> ownDeviceSystem;
  std::unique_ptr<Plumo::Staff_manager> ownStaffManager;
  std::unique_ptr<Plumo::GameGraph> ownGameGraph;
  std::unique_ptr<Plumo::TaskList> ownTaskList;
  std::unique_ptr<ParticleSystem> ownParticles;

 private:
  // Logs the step's name, runs it, logs the name with "->()".
  template <class Step>
  void RunStep(const char* name, Step step);
  void ArriveTransfer(FlyingTransfer* transfer);
  void UpdateEntranceDoor();
  void UpdateMoneyFlyers(float dt);
  void UpdateClosedSign(float dt);
  void UpdateCursorChoice();
  void SweepHandObjects();
  void PlayLoseCupSound();
  void RefuseWithoutRecord();
  // Moves the tutorial on once the awaited client has arrived, and the second lesson's trainer
  // step once its second client has ordered and the trainer is called.
  void UpdateTutorialWait();
  // The second lesson's trainer is not called yet while her client can still be helped.
  bool WalkingTrainerToCall() const;
  // Clients on the floor; 0 without a clients manager.
  std::int32_t ClientsPresent() const;
  // Adds the smiles still flying to the counter, up to the cap.
  void CountSmilesInFlight();
  // Survival: the price of HUD work still running comes back.
  void RefundPendingWork();
  // The attention blink of the HUD button at that index.
  void StartButtonBlink(std::int32_t index);
  // The placed energy bar's bars at (x, y); nothing without one.
  void DrawEnergyBars(Plumo::Graphics* g, std::int32_t x, std::int32_t y);
  // The item's first picture at the first hand-path point plus (x, y).
  void DrawCarriedPicture(Plumo::Graphics* g, Plumo::HandObject* item, std::int32_t x,
                          std::int32_t y);

  std::uint8_t refusedLogged = 0;
};

// The level's construction in logged steps, its reset, the loading of its numbers, the list of
// walking bodies, the hand-object look-ups and the destruction.
#include "game/club/TGame.h"

#include <string>
#include <utility>

#include "framework/app/PlumoAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/FlyingItem.h"
#include "game/club/GameGraph.h"
#include "game/club/HandObject.h"
#include "game/club/PassersManager.h"
#include "game/club/Staff_manager.h"
#include "game/club/TBody.h"
#include "game/club/TGameUIZone.h"
#include "game/club/TaskList.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/menus/interior/Inter_upg_Window.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "game/tutorial/tutorial.h"

namespace {

constexpr const char* kMoneyIcon = "data/gfx/money_ico";
constexpr const char* kClosedSign = "data/gfx/closed";
constexpr const char* kLevelBanner = "data/gfx/level_complete";
constexpr const char* kTrophyExpert = "data/ui/trophy_expert";
constexpr const char* kTrophyMaster = "data/ui/trophy_master";
constexpr std::int32_t kBannerX = 319;
constexpr std::int32_t kBannerY = -110;

// A trophy mark: preset 4 with its picture at its place.
TweenEffect* MakeTrophyTween(const char* picture, std::int32_t x, std::int32_t y) {
  // The caller owns the result; the level keeps the three marks in raw pointers and deletes them
  // in its destructor.
  auto* tween = new TweenEffect();
  tween->mImage = Plumo::LoadClubPicture(picture);
  tween->mX = x;
  tween->mY = y;
  tween->SetPreset4();
  return tween;
}

}  // namespace

// Logs a line before and a line after the step. If a step throws or never returns, its line ending
// in "->()" is absent, and the log shows where construction stopped.
template <class Step>
void TGame::RunStep(const char* name, Step step) {
  const std::string line = std::string("TGame::") + name + "()";
  Plumo::GameLog(line);
  step();
  Plumo::GameLog(line + "->()");
}

TGame::TGame(Plumo::TGameWidget* ownerWidget) {
  Plumo::GameLog("TGame::TGame()");
  Plumo::TInstances& registry = Plumo::TInstances::Instance();
  resultScreenShown = 0;
  // Published before the steps run, so that whatever they build can already reach the level
  // through the registry.
  registry.Game = this;
  audio = registry.Audio;
  owner = ownerWidget;
  params = registry.Params;

  RunStep("LoadParams", [this] { LoadParams(); });
  RunStep("InitInterierManager", [this] { InitInterierManager(); });
  RunStep("InitPasserManager", [this] { InitPasserManager(); });
  RunStep("SetUIZone", [this] { SetUIZone(); });

  entranceWait = 0;
  doorClosed = 0;
  closedSignFalling = 0;
  closedSign = Plumo::LoadClubPicture(kClosedSign);
  devicePrice = -1;
  Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  // Outside classic the ladders must stand before InitDeviceSystem, because TDevice's constructor
  // takes its price from devicePrice. That starts on the first rung, 400 in survival and 150
  // otherwise; in classic it stays -1 and devices use their own fixed price.
  if (!levels.IsClassic()) {
    devicePriceStep = 0;
    if (levels.IsSurvival())
      devicePriceLadder = {400, 500, 600, 650, 700, 750, 800, 900};
    else
      devicePriceLadder = {150, 200, 250, 300, 350, 400, 450, 500};
    devicePrice = devicePriceLadder[0];
    staffPriceStep = 0;
    staffPriceLadder = {50, 150, 300, 600, 900};
  }

  // Runs before the staff, device and client systems are set up, so its clearing of hand objects
  // and held state can't wipe anything they add.
  RunStep("GameRestart", [this] { GameRestart(); });
  RunStep("InitStaffManager", [this] { InitStaffManager(); });
  RunStep("InitLevelSettings", [this] { InitLevelSettings(); });
  RunStep("InitDeviceSystem", [this] { InitDeviceSystem(); });
  RunStep("InitBonusSystem", [this] { InitBonusSystem(); });
  RunStep("reloadDevicesTypesList", [this] { reloadDevicesTypesList(); });
  RunStep("InitClientsManager", [this] { InitClientsManager(); });
  RunStep("InitGameGraph", [this] { InitGameGraph(); });
  RunStep("InitTasks", [this] { InitTasks(); });
  RunStep("InitUIFolderManager", [this] { InitUIFolderManager(); });

  nextHandObjectId = -1;
  smileArrowCounter = 0;
  smileArrowDuration = 100;
  smileArrowActive = 0;
  smileArrow = 'n';
  moneyIcon = Plumo::LoadClubPicture(kMoneyIcon);
  trophyStage = 0;
  Plumo::TXML_params::Point gold, silver, trophy;
  // Without settings the marks keep the default points and the time background is not placed here.
  if (params != nullptr) {
    gold = params->trophyGold;
    silver = params->trophySilver;
    trophy = params->trophy;
    timeBackgroundX = params->survRelaxTimeBg.x;
    timeBackgroundY = params->survRelaxTimeBg.y;
  }
  goldTrophyTween = MakeTrophyTween(kTrophyExpert, gold.x, gold.y);
  silverTrophyTween = MakeTrophyTween(kTrophyMaster, silver.x, silver.y);
  trophyTween = MakeTrophyTween(kTrophyExpert, trophy.x, trophy.y);

  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  totalScore = profile.GetLevelValue(L"Brand", false);
  totalStars = profile.GetLevelValue(L"Stars", false);
  levelScore = 0;
  resultScreen = nullptr;
  pauseMenu = nullptr;
  timerRunning = false;
  moneyIconSmall = Plumo::LoadClubPicture(kMoneyIcon);

  // Collects from the client and passer managers, so it has to follow the steps that create them.
  RunStep("refreshDynamicAndStaticList", [this] { refreshDynamicAndStaticList(); });
  SortStaticObjects();

  buttonLetter = 'n';
  clickReady = 1;
  clickCooldownCounter = 0;
  clickCooldown = params != nullptr ? params->clickCooldown : 0;
  startBannerActive = 0;
  won = 0;
  winDelayCounter = 0;
  winDelay = params != nullptr ? params->winProcess_delay : 0;
  interiorUpgradeDone = 0;

  // ownParticles holds the ownership, while particles is the plain pointer that others use, such
  // as a device starting its fan effect. It is set only once the system is initialised.
  ownParticles = std::make_unique<ParticleSystem>();
  ownParticles->Init();
  particles = ownParticles.get();

  RunStep("InitLevelBanner", [this] { InitLevelBanner(); });
  Plumo::GameLog("TGame::TGame()->()");
}

TGame::~TGame() {
  // An interior window still up when the level goes would outlive it.
  if (Plumo::WidgetManager* manager =
          Plumo::gApp != nullptr ? Plumo::gApp->GetWidgetManager() : nullptr) {
    // The id alone is not trusted: the dialog is removed only if it really is the interior window.
    const auto it = manager->mDialogMap.find(Plumo::Inter_upg_Window::kDialogId);
    if (it != manager->mDialogMap.end() &&
        dynamic_cast<Plumo::Inter_upg_Window*>(it->second) != nullptr)
      manager->RemoveDialog(Plumo::Inter_upg_Window::kDialogId, true, true);
  }
  ownClientsManager.reset();
  ownTaskList.reset();
  // The exchange sets the member to null before the delete runs, so code called during the
  // destruction finds null and not a dying object.
  delete std::exchange(interiorManager, nullptr);
  delete std::exchange(uiFolderManager, nullptr);
  delete std::exchange(uiZone, nullptr);
  for (Plumo::HandObject* item : handObjects) delete item;
  handObjects.clear();
  ownStaffManager.reset();
  delete std::exchange(passersManager, nullptr);
  delete std::exchange(goldTrophyTween, nullptr);
  delete std::exchange(silverTrophyTween, nullptr);
  delete std::exchange(trophyTween, nullptr);
  // Devices may remove their own effects, so the registry goes before the particle system.
  ownDeviceSystem.reset();
  delete std::exchange(bannerTween, nullptr);
  // A transfer and the item it carries are separate allocations, so the item goes first, while the
  // transfer can still name it.
  for (FlyingTransfer* transfer : transfers) {
    delete transfer->item;
    delete transfer;
  }
  transfers.clear();
  finishedTransfers.clear();
  ownGameGraph.reset();
  if (ownParticles) ownParticles->Shutdown();
  ownParticles.reset();
  for (MoneyFlyer& flyer : moneyFlyers) delete std::exchange(flyer.item, nullptr);
  moneyFlyers.clear();

  Plumo::TInstances& registry = Plumo::TInstances::Instance();
  // Only its own entry is cleared; if another level has registered itself meanwhile, that one
  // stays.
  if (registry.Game == this) registry.Game = nullptr;
  // DrawSigns may have made this level the tutorial's listener, and the tutorial outlives it.
  gameSystem::tutorial::Instance().ClearListener(this);
}

void TGame::LoadParams() {
  survivalCounter = -1;
  // Levels count from 1 and records from 0, so level 4 reads record 3.
  const std::int32_t number = Plumo::Levels_Manager::Instance().GetCurrentLevel() - 1;
  try {
    // Points into the levels system's own data and is not owned; null marks a level without a
    // record.
    record = &gameSystem::levelsSystem::Instance().GetLevel(number);
  } catch (const gameSystem::levelsSystem::levelNotFound&) {
    record = nullptr;
  }
  // Without a record the level runs on the record's defaults until its first tick refuses it.
  static const gameSystem::levelsSystem::LevelRecord kDefaults;
  const gameSystem::levelsSystem::LevelRecord& rec = record != nullptr ? *record : kDefaults;
  elapsed = 0;
  timerRunning = false;
  goldTime = rec.goldTime;
  silverTime = rec.silverTime;
  smileCap = rec.smilesLimit;
  // totalCash comes from the player's profile, while money is this level's own purse and starts
  // from the record.
  totalCash = GamePlay::Profile::Instance().GetLevelValue(L"Money", true);
  money = rec.startMoney;
}

void TGame::GameRestart() {
  resultScreenShown = 0;
  stateLetter = 'i';
  stopped = 1;
  interiorOfferLevel = 0;
  // The held id and the source device are dropped along with the hand objects, so neither refers
  // to something from before the restart.
  heldObjectId = -1;
  staffSourceDevice = nullptr;
  entranceWait = 0;
  for (Plumo::HandObject* item : handObjects) delete item;
  handObjects.clear();
}

void TGame::InitLevelBanner() {
  bannerDone = 0;
  // Deleting the old tween first lets the banner be set up again without a leak.
  delete bannerTween;
  bannerTween = new TweenEffect();
  bannerTween->mImage = Plumo::LoadClubPicture(kLevelBanner);
  bannerTween->mX = kBannerX;
  bannerTween->mY = kBannerY;
  bannerTween->SetPreset11();
  bannerParticlesSpawned = 0;
}

// Rebuilds the list from nothing. It holds plain pointers that the managers supply, so it must be
// refreshed when clients or passers are removed, or it would keep pointing at them.
void TGame::refreshDynamicAndStaticList() {
  bodies.clear();
  if (clientsManager != nullptr) {
    // The clients need a list of their own first, since a vector of Client pointers is not a
    // vector of body pointers; the insert converts each one. The passers are then collected
    // straight into the shared list.
    std::vector<Plumo::Client*> clients;
    clientsManager->CollectClients(clients);
    bodies.insert(bodies.end(), clients.begin(), clients.end());
  }
  if (passersManager != nullptr) passersManager->CollectPassers(bodies);
  SortBodies(true);
}

// Puts the bodies in order of rising y by exchange: 30, 10, 20 becomes 10, 30, 20 and then 10, 20,
// 30. Bodies of equal y may change places. Entries must not be null, and a false argument leaves
// the list as it is.
void TGame::SortBodies(bool sort) {
  if (!sort || bodies.size() < 2) return;
  for (std::size_t i = 0; i + 1 < bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      if (bodies[j]->y < bodies[i]->y) std::swap(bodies[i], bodies[j]);
    }
  }
}

// A linear search that steps over null entries and returns the first match. The pointer stays
// owned by the list and is valid only until the item is deleted, for instance by GameRestart.
Plumo::HandObject* TGame::FindHandObjectById(std::int32_t id) const {
  for (Plumo::HandObject* item : handObjects)
    if (item != nullptr && item->instanceId == id) return item;
  return nullptr;
}

std::int32_t TGame::GetHandObjectKindById(std::int32_t id) const {
  const Plumo::HandObject* item = FindHandObjectById(id);
  // An unknown id reads as kind 0, whereas the look query below answers -1.
  return item != nullptr ? item->handKind : 0;
}

std::int32_t TGame::GetHandObjectLookById(std::int32_t id) const {
  const Plumo::HandObject* item = FindHandObjectById(id);
  return item != nullptr ? item->look : -1;
}

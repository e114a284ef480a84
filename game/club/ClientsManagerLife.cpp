// The level's clients over time: the reset at the level's start, the arrivals, the looks, the
// ticks and frames, and the deletion of gone clients.
#include <array>
#include <vector>

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/club/ClientTutorialSteps.h"
#include "game/club/ClientsManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/DeviceSystem.h"
#include "game/club/PassersManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"

namespace Plumo {

namespace {

// Init fills the rotation with the types 0 to 9.
constexpr std::int32_t kTypeRotationSize = 10;
// A random draw below kSpawnSpread is added to this base, and kLateStageLead comes off after stage
// 2: a draw of 120 waits 620 updates, or 520 in the later stages.
constexpr std::int32_t kSpawnBase = 500;
// The advertising robot's device type.
constexpr std::int32_t kAdvertRobotType = 27;
constexpr std::uint32_t kSpawnSpread = 300;
constexpr std::int32_t kLateStageLead = 100;
constexpr const wchar_t* kFirstArrivalKey = L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED";
constexpr const wchar_t* kSecondArrivalKey = L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED";

// One scripted arrival of the second tutorial, once per profile.
void ArriveOnce(ClientsManager& manager, const char* step, const wchar_t* key) {
  if (gameSystem::tutorial::Instance().GetCurrentStepName() != step) return;
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // A profile that never stored the key reads as -1 and lets the arrival through; only a stored 1
  // blocks it.
  if (profile.GetInteger(key, -1) == 1) return;
  manager.SpawnClientNow(true);
  profile.SetInteger(key, 1);
}

// The advertising robot, when it stands in the club, brings an extra client after this arrival.
void ArmAdvertRobot(TGame* level) {
  DeviceSystem* registry = level != nullptr ? level->deviceSystem : nullptr;
  TDevice* device = registry != nullptr ? registry->FindDeviceOfKind(kAdvertRobotType) : nullptr;
  // The cast of a null device gives null, so a missing level, registry or robot ends here without
  // a check of its own.
  if (auto* robot = dynamic_cast<gameSystem::robotAdvert*>(device)) robot->extraClientArmed = true;
}

}  // namespace

void ClientsManager::Init() {
  if (game == nullptr) game = TInstances::Instance().Game;
  firstClient = true;
  clients.clear();
  clientsById.clear();
  heldClient = nullptr;
  hoveredClient = nullptr;
  // Counter and interval both start at 0, so the first SpawnStep counts to 1, finds no wait left
  // and brings a client at once unless the lesson holds arrivals.
  spawnCounter = 0;
  spawnInterval = 0;
  playingVoices.clear();
  clientsPresent = 0;
  handObjectTicket = 0;
  tutorialArrival = false;
  secondLessonOrder = false;
  LoadMoodImages();
  loadOrdersJson(Levels_Manager::Instance().GetLevelToPlay());
  orderIndex = 0;
  typeRotationIndex = 0;
  typeRotation.clear();
  for (std::int32_t i = 0; i < kTypeRotationSize; ++i) typeRotation.push_back(i);
  // Ids restart at 0, which is possible because clientsById was emptied above.
  nextClientId = 0;
}

void ClientsManager::LoadMoodImages() {
  // Emptied first, so that a second Init does not append the pictures again and shift their
  // indexes. A picture that fails to load still takes its slot as an empty reference.
  moodImages.clear();
  moodImagesAlt.clear();
  for (const char* path : kMoodPictures) moodImages.push_back(LoadClubPicture(path));
  for (const char* path : kMoodBarPictures) moodImagesAlt.push_back(LoadClubPicture(path));
}

// Spawning comes before the loop, so a client created in this tick also gets its first
// clientUpdate in it. The loop also removes the null slots that UpdateF leaves behind.
void ClientsManager::Update() {
  PruneVoices();
  SpawnStep();
  for (std::size_t i = 0; i < clients.size();) {
    Client* client = clients[i];
    if (client == nullptr) {
      // The index stays put, because the next client has slid into this slot.
      clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!client->IsInState(Client::kGone)) client->clientUpdate(static_cast<std::int32_t>(i));
    ++i;
  }
}

// Deletes the clients that reached kGone. Their slots become null instead of being erased, which
// keeps this range loop valid; the next Update closes the gaps.
void ClientsManager::UpdateF(float dt) {
  for (Client*& client : clients) {
    if (client == nullptr) continue;
    if (client->IsInState(Client::kGone)) {
      // The map entry and the other raw pointers must go before the delete, while the id can still
      // be read.
      clientsById.erase(client->id);
      client->DropFlyingSmiles();
      ForgetClient(client);
      delete client;
      client = nullptr;
      // The slot is already null here, so a walk over clients during the refresh meets no deleted
      // object.
      if (game) game->refreshDynamicAndStaticList();
      continue;
    }
    client->UpdateF(dt);
  }
}

// Clears the raw pointers to a client about to be deleted: the held and hovered ones, the juice
// tutorial's and those of the devices. A further place that stores a Client pointer has to be
// cleared here too.
void ClientsManager::ForgetClient(const Client* client) {
  if (heldClient == client) heldClient = nullptr;
  if (hoveredClient == client) hoveredClient = nullptr;
  if (game == nullptr) return;
  if (game->juiceTutorialClient == client) game->juiceTutorialClient = nullptr;
  if (game->deviceSystem != nullptr) {
    for (TDevice* placed : game->deviceSystem->devices)
      if (placed != nullptr && placed->client == client) placed->client = nullptr;
  }
}

void ClientsManager::SpawnStep() {
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  const Levels_Manager& position = Levels_Manager::Instance();
  // In the second lesson group at level 2 the timer brings nobody; only the two scripted steps do,
  // each once per profile.
  const bool hold = lesson.IsActive() &&
                    lesson.GetCurrentStepGroup() == clientsteps::kSecondGroup &&
                    position.GetCurrentLevel() == 2;
  if (hold) {
    ArriveOnce(*this, clientsteps::kSecondWait, kFirstArrivalKey);
    ArriveOnce(*this, clientsteps::kSecondTraining, kSecondArrivalKey);
  }
  // The count goes on during the hold, so an overdue client arrives on the first update after it
  // ends.
  spawnCounter += 1;
  if (spawnCounter < spawnInterval || hold) return;
  CreateClient(false);
  // Dropped only after CreateClient, so the flag still reads true while the first client is being
  // set up.
  firstClient = false;
  ArmAdvertRobot(game);
  spawnCounter = 0;
  spawnInterval = RandRange(kSpawnSpread) + kSpawnBase;
  if (position.GetStageOfLevel() > 2) spawnInterval -= kLateStageLead;
}

void ClientsManager::CreateClient(bool nearDoor) {
  if (game && game->entranceWait) return;
  auto client = std::make_unique<Client>();
  // The id is set before Setup, but the client joins the map and the list only afterwards, so a
  // walk over clients during Setup does not meet it. From then on the list owns it, and UpdateF
  // deletes it.
  client->id = nextClientId++;
  client->Setup(nearDoor);
  client->device = nullptr;
  clientsById[client->id] = client.get();
  clients.push_back(client.release());
  if (game) game->refreshDynamicAndStaticList();
}

// Leaves spawnCounter and spawnInterval alone, so an extra arrival does not delay the next timed
// one.
void ClientsManager::SpawnClientNow(bool nearDoor) {
  CreateClient(nearDoor);
  firstClient = false;
}

// Counts how often each type appears among clients and passers, then picks at random among the
// types used 0 times, else once, else twice. If only types 1 and 3 are absent, one of those two is
// chosen; with every type used three times or more the answer is 0.
std::int32_t ClientsManager::ChooseClientType() const {
  std::array<std::int32_t, kClientTypes> counts{};
  const auto count = [&counts](std::int32_t type) {
    if (type >= 0 && type < kClientTypes) counts[static_cast<std::size_t>(type)] += 1;
  };
  for (const Client* client : clients)
    if (client != nullptr) count(client->clientType);
  if (game != nullptr && game->passersManager != nullptr) {
    std::vector<std::int32_t> looks(kClientTypes, 0);
    game->passersManager->CountClientLooks(looks);
    for (std::int32_t t = 0; t < kClientTypes; ++t)
      counts[static_cast<std::size_t>(t)] += looks[static_cast<std::size_t>(t)];
  }
  for (std::int32_t used = 0; used < 3; ++used) {
    std::vector<std::int32_t> types;
    for (std::int32_t t = 0; t < kClientTypes; ++t)
      if (counts[static_cast<std::size_t>(t)] == used) types.push_back(t);
    if (types.size() == 1) return types.front();
    if (!types.empty())
      return types[static_cast<std::size_t>(RandRange(static_cast<std::uint32_t>(types.size())))];
  }
  return 0;
}

// After Init successive calls give 0, 1, up to 9, then 0 again. The tenth call leaves the index at
// 10, and the range check of the next call brings it back to 0.
std::int32_t ClientsManager::NextRotatingType() {
  if (typeRotation.empty()) return 0;
  if (typeRotationIndex < 0 || typeRotationIndex >= static_cast<std::int32_t>(typeRotation.size()))
    typeRotationIndex = 0;
  return typeRotation[static_cast<std::size_t>(typeRotationIndex++)];
}

}  // namespace Plumo

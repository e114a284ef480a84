// The level's clients: when they arrive, which look each gets, the orders of the level that
// they take in turn, how many of their voices sound at once, and which of them a carried towel
// or juice goes to.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/club/OrderItem.h"

class TGame;

namespace Plumo {

class Client;

// The clients' sounds; by default through the game audio and the advisor of the registry.
class ClientsAudio {
 public:
  virtual ~ClientsAudio() = default;
  // A random voice of the client type and kind, loaded and not played; -1 when none.
  virtual std::int32_t LoadVoice(std::int32_t clientType, std::int32_t kind);
  virtual void PlayVoice(std::int32_t sampleId);
  virtual bool IsPlaying(std::int32_t sampleId);
  // A sound of the game's sound table.
  virtual void PlaySound(std::int32_t soundId);
  virtual bool AdvisorTalking();
};

class ClientsManager {
 public:
  static constexpr std::int32_t kClientTypes = 14;
  // The orders file of each game mode: survival reads the relax file and relax the survival one.
  static constexpr std::array<const wchar_t*, 3> kOrdersFiles = {
      L"\\data\\properties\\orders.json", L"\\data\\properties\\orders_relax.json",
      L"\\data\\properties\\orders_survival.json"};
  static constexpr std::array<const char*, 3> kMoodPictures = {"data/clients/smiles/smile_up",
                                                               "data/clients/smiles/smile_middle",
                                                               "data/clients/smiles/smile_down"};
  static constexpr std::array<const char*, 3> kMoodBarPictures = {
      "data/clients/smiles/smile_up1", "data/clients/smiles/smile_middle1",
      "data/clients/smiles/smile_down1"};

  // Belongs to that level; without one, Init takes the registry's running level.
  explicit ClientsManager(TGame* level = nullptr);
  ~ClientsManager();
  ClientsManager(const ClientsManager&) = delete;
  ClientsManager& operator=(const ClientsManager&) = delete;

  // Resets for the level that starts and reads its orders.
  void Init();
  // One tick: voices, arrivals, client ticks.
  void Update();
  // One frame: deletes gone clients and moves the others.
  void UpdateF(float dt);
  // One client, unless one already waits at the entrance; flag 1 starts it near the door.
  void CreateClient(bool nearDoor);
  void SpawnClientNow(bool nearDoor);
  // The arrival timer and the second tutorial's two arrivals.
  void SpawnStep();
  // The look least used among the clients and the passers-by, 0..13.
  std::int32_t ChooseClientType() const;
  // Appends every client that is not gone.
  void CollectClients(std::vector<Client*>& out) const;
  // The client a carried towel (1) or juice (2) goes to: the one waiting longest at a device.
  Client* FindClientForHandObject(std::int32_t kind) const;
  void PlayVoice(std::int32_t clientType, std::int32_t kind);
  bool CanPlayVoice();
  void PruneVoices();
  std::int32_t GetOrderIndex() const { return orderIndex; }
  void AdvanceOrderIndex();
  std::int32_t GetClientsCount() const { return clientsPresent; }
  void LoadMoodImages();
  // The orders file of a game mode; classic for an unknown mode.
  static const wchar_t* OrdersFile(std::int32_t mode);
  // The orders of that level (numbered from 1) from the current mode's file.
  void loadOrdersJson(std::int32_t level);
  // The same from text; fileName names the file in problems. Text that is not JSON gives none.
  void LoadOrdersText(const std::string& text, std::int32_t level, const std::string& fileName);
  // The next rotating client type (0..9, round again after the tenth).
  std::int32_t NextRotatingType();
  // Clears every reference the level, its devices and this manager keep to the client.
  void ForgetClient(const Client* client);
  // Tests hand in recording sounds.
  void SetAudio(std::unique_ptr<ClientsAudio> audio);
  ClientsAudio& Audio() { return *mAudio; }

  std::vector<Client*> clients;  // owned; a slot is null between a deletion and the next tick
  std::map<std::int32_t, Client*> clientsById;
  std::vector<SharedItemRef<PlumoImage>> moodImages;
  std::vector<SharedItemRef<PlumoImage>> moodImagesAlt;
  std::int32_t moodAlpha = 255;
  std::int32_t spawnCounter = 0;
  std::int32_t spawnInterval = 0;
  std::int32_t typeRotationIndex = 0;
  std::vector<std::int32_t> typeRotation;
  std::int32_t nextClientId = 0;
  bool firstClient = true;
  std::vector<Order> orders;
  TGame* game = nullptr;
  // The client the player carries.
  Client* heldClient = nullptr;
  // The client under the pointer.
  Client* hoveredClient = nullptr;
  std::int32_t orderIndex = 0;
  std::vector<std::int32_t> playingVoices;
  std::int32_t clientsPresent = 0;
  std::int32_t handObjectTicket = 0;
  // A client has reached its seat during a tutorial wait; the level's tick reads and clears it.
  bool tutorialArrival = false;
  // The second lesson's second client has taken its order: the level's tick moves the lesson on
  // once the walking track's trainer is called, or can no longer be.
  bool secondLessonOrder = false;

 private:
  std::unique_ptr<ClientsAudio> mAudio;
};

}  // namespace Plumo

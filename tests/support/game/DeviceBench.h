// The device bench: a headless application whose sound manager records its calls, a level with
// its own registry, task list, staff and clients managers, the play position, the tutorial and
// the level tables reset, and helpers to place devices, make clients and write work sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/Staff.h"
#include "game/club/Staff_manager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"
#include "game/devices/catalogue/DeviceSoundRegistry.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/game/AudioTestSupport.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace devicetest {

// A placed fan whose effect runs or not.
class Fan : public Plumo::TDevice {
 public:
  explicit Fan(bool on) : on(on) { typeId = kTypeFan; }
  bool IsWorking() override { return on; }
  bool on;
};

class DeviceBench : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::levelsSystem::ResetForTests();
    testsupport::ResetTutorial();
    Play(Plumo::GameMode::Classic, 1);
    mGame = std::make_unique<TGame>(nullptr);
    mGame->sortRequests = 0;
  }
  void TearDown() override {
    mClients.clear();
    mGame.reset();
    DeviceSoundRegistry::Instance().Clear();
    gameSystem::levelsSystem::ResetForTests();
    AudioTest::TearDown();
  }

  // Classic mode at that level, or another mode.
  static void Play(Plumo::GameMode mode, int levelNumber = 1) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Plumo::Levels_Manager::Instance().SetLevel(levelNumber);
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }
  // The level record 1 with these properties (JSON members).
  static void Record(const std::string& properties) {
    gameSystem::levelsSystem::ResetForTests();
    gameSystem::levelsSystem::Instance().LoadFromText(
        0, R"({"Levels": {"0": {"properties": {)" + properties + "}}}}", "t.json");
  }

  TGame& Level() { return *mGame; }
  Plumo::DeviceSystem& Registry() { return *mGame->deviceSystem; }
  Plumo::TaskList& Tasks() { return *mGame->taskList; }
  Plumo::ClientsManager& Clients() { return *mGame->clientsManager; }

  // The factory's device of that name at (x, y).
  template <class Kind = Plumo::TDevice>
  Kind* Place(const std::string& name, int x = 0, int y = 0, int sale = 0) {
    return dynamic_cast<Kind*>(Registry().CreateDevice(name, x, y, sale, 0, false));
  }
  // A device of the bench's own, owned by the registry.
  template <class Kind, class... Args>
  Kind* Own(Args&&... args) {
    auto* device = new Kind(std::forward<Args>(args)...);
    Registry().devices.push_back(device);
    return device;
  }
  // A client of the level with open items of these types; the test owns it.
  Plumo::Client& NewClient(const std::vector<std::int32_t>& types) {
    mClients.push_back(std::make_unique<Plumo::Client>());
    Plumo::Client& client = *mClients.back();
    client.order = std::make_unique<Plumo::Order>();
    for (std::int32_t t : types) client.order->push_back(Plumo::OrderItem::FromType(t));
    return client;
  }
  // The device types of the client's open items.
  static std::vector<std::int32_t> OpenItems(const Plumo::Client& client) {
    std::vector<std::int32_t> out;
    if (client.order)
      for (const Plumo::OrderItem& item : *client.order)
        if (item.open) out.push_back(item.deviceType);
    return out;
  }
  // A staff member of the level's staff manager, standing at (x, y).
  Plumo::Staff* Hire(float x = 0.0f, float y = 0.0f) {
    auto* member = new Plumo::Staff();
    member->x = x;
    member->y = y;
    Level().staffManager->staff.push_back(member);
    return member;
  }
  // A one-second work sound written into the test's folder, its path without extension.
  std::string WorkSound(const std::string& name = "work") {
    const std::string file = levelWave(name + ".wav", 44100);
    return file.substr(0, file.size() - 4);
  }

  // A carried object of that kind on the cursor (a client carries the client too).
  Plumo::HandObject* Carry(std::int32_t handKind, Plumo::Client* carried = nullptr) {
    auto* item = new Plumo::HandObject();
    item->Init(handKind, 0);
    item->carriedClient = carried;
    Level().handObjects.push_back(item);
    Level().heldObjectId = item->instanceId;
    if (carried != nullptr) Clients().heldClient = carried;
    return item;
  }

  // Frames of the running level until every flight under way has arrived; the frames taken.
  int Land(int limit = 5000) {
    const std::uint8_t stopped = Level().stopped;
    Level().stopped = 0;
    int frames = 0;
    while (!Level().transfers.empty() && frames < limit) {
      Level().UpdateF(1.0f);
      ++frames;
    }
    Level().stopped = stopped;
    return frames;
  }

  std::unique_ptr<TGame> mGame;
  std::vector<std::unique_ptr<Plumo::Client>> mClients;
};

}  // namespace devicetest

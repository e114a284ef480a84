// The level's input tests: the device bench with the start banner over, recorded table sounds,
// and a device that counts the presses and staff-call cancels it is given.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/club/FlyingItem.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/shell/TAudio.h"
#include "tests/support/game/DeviceBench.h"

namespace inputtest {

class Spot : public Plumo::TDevice {
 public:
  Spot(float px, float py, std::int32_t w, std::int32_t h, std::int32_t priority = 0) {
    x = px;
    y = py;
    width = w;
    height = h;
    clickPriority = priority;
  }
  void MouseDown() override { ++presses; }
  void CancelStaffCall() override { ++cancels; }
  void MouseEnter() override { ++enters; }
  void MouseLeave() override { ++leaves; }
  int presses = 0;
  int cancels = 0;
  int enters = 0;
  int leaves = 0;
};

class InputBench : public devicetest::DeviceBench {
 protected:
  void SetUp() override {
    DeviceBench::SetUp();
    mAudio = std::make_unique<TAudio>(mApp.get());
    Level().audio = mAudio.get();
    Level().startBannerActive = 0;
    Level().won = 0;
  }
  void TearDown() override {
    Level().audio = nullptr;
    mAudio.reset();
    DeviceBench::TearDown();
  }
  // Deletes the flights under way and the coins in the air.
  void DropFlights() {
    for (TGame::FlyingTransfer* transfer : Level().transfers) {
      delete transfer->item;
      delete transfer;
    }
    Level().transfers.clear();
    for (TGame::MoneyFlyer& flyer : Level().moneyFlyers) delete flyer.item;
    Level().moneyFlyers.clear();
  }
  // Table sounds played so far.
  std::size_t Sounds() const { return mCalls.named("PlaySampleGap").size(); }
  // A hand object of that kind lying at (x, y) with a 40 x 40 picture rectangle, not held.
  Plumo::HandObject* Item(std::int32_t kind, float px = 0.0f, float py = 0.0f) {
    auto* item = new Plumo::HandObject();
    item->Init(kind, 0);
    item->x = px;
    item->y = py;
    item->width = 40;
    item->height = 40;
    Level().handObjects.push_back(item);
    return item;
  }
  // A client of the level standing with its foot at (x, y), a 40 x 80 rectangle above it.
  Plumo::Client& Standing(const std::vector<std::int32_t>& types, float px, float py) {
    return Stand(NewClient(types), px, py);
  }
  // The same in the clients manager's list, which owns it.
  Plumo::Client& Listed(const std::vector<std::int32_t>& types, float px, float py) {
    auto* client = new Plumo::Client();
    client->order = std::make_unique<Plumo::Order>();
    for (std::int32_t t : types) client->order->push_back(Plumo::OrderItem::FromType(t));
    Clients().clients.push_back(client);
    return Stand(*client, px, py);
  }
  static Plumo::Client& Stand(Plumo::Client& client, float px, float py) {
    client.x = px;
    client.y = py;
    client.width = 40;
    client.height = 80;
    client.locked = false;
    client.state = Plumo::Client::kInClub;
    client.moving = false;
    return client;
  }

  std::unique_ptr<TAudio> mAudio;
};

}  // namespace inputtest

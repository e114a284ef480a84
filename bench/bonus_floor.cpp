// The club's bonus objects and the two service kinds of the bonuses: an energy bar table, a fan
// and a freeze at work, a shop with ten rising money pictures, the advertising robot, a shower
// and a relax chair each with a client: one tick and one frame update of all of them, to compare
// with the 10 ms update step. No pictures: the logic alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/club/Client.h"
#include "game/club/OrderItem.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"

namespace {

constexpr int kMoneyPictures = 10;
constexpr std::int32_t kMidShower = 100;

struct BonusFloor {
  gameSystem::bonusEnergyBar table;
  gameSystem::bonusFan fan;
  gameSystem::bonusFreeze freeze;
  gameSystem::bonusShop shop;
  gameSystem::robotAdvert robot;
  gameSystem::deviceShower shower;
  gameSystem::deviceRelaxChair chair;
  std::vector<std::unique_ptr<Plumo::Client>> clients;
  std::vector<Plumo::TDevice*> all{&table, &fan, &freeze, &shop, &robot, &shower, &chair};

  BonusFloor() {
    table.Load(100, 100, 6);
    fan.Load(300, 100, 6);
    freeze.Load(500, 100, 6);
    shop.Load(666, 30, 6);
    robot.Load(698, 35, 6);
    shower.Load(100, 400, 6);
    chair.Load(300, 400, 6);
    for (gameSystem::bonusCharged* charged : {static_cast<gameSystem::bonusCharged*>(&fan),
                                              static_cast<gameSystem::bonusCharged*>(&freeze)}) {
      charged->charge = charged->chargeNeeded + 1;
      charged->charged = true;
      charged->working = true;
    }
    shower.client = Seat(Plumo::Client::kShower);
    shower.working = true;
    chair.client = Seat(Plumo::Client::kRelaxChair);
    chair.StartUse();
  }
  ~BonusFloor() {
    shower.client = nullptr;
    chair.client = nullptr;
  }
  Plumo::Client* Seat(std::int32_t type) {
    auto who = std::make_unique<Plumo::Client>();
    who->order = std::make_unique<Plumo::Order>(1, Plumo::OrderItem::FromType(type));
    who->patienceLimit = 3000;
    clients.push_back(std::move(who));
    return clients.back().get();
  }
  // Keeps the working ones in the middle of their work and the money pictures rising.
  void Rewind() {
    fan.progress = freeze.progress = 10;
    shower.progress = kMidShower;
    while (static_cast<int>(shop.moneyTweens.size()) < kMoneyPictures) shop.AddMoneyTween();
  }
};

void BM_BonusTickAndFrame(benchmark::State& state) {
  BonusFloor floor;
  for (auto _ : state) {
    floor.Rewind();
    for (Plumo::TDevice* device : floor.all) device->Update();
    for (Plumo::TDevice* device : floor.all) device->UpdateF(1.6666666f);
    benchmark::DoNotOptimize(floor.robot.x);
  }
}
BENCHMARK(BM_BonusTickAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

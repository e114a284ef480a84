// A club floor of 24 exercise devices (the eleven kinds in turn) and 3 waiting seats, every device
// with a client in the middle of a cycle (half of them helped by a staff member, the others
// showing the staff-wanted sign) and its progress bar, the juice and towel tables making an item,
// the training robot at work on a device and the repair robot mid-repair, and the placed bonuses:
// the energy bar table with its plate, the fan and the freeze at work, the shop with ten rising
// money pictures, the advertising robot on its walk, a shower and a relax chair each with a client.
// One tick, one frame update and one draw into the 1024 x 768 back buffer, against drawing the
// same cels, pictures, signs and bars straight through the drawing context, and the ticks alone
// (to compare with the 10 ms update step). Wall time with glFinish before the clock stops. Needs
// a display (Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/images/PlumoImage.h"
#include "game/club/Client.h"
#include "game/club/OrderItem.h"
#include "game/club/Staff.h"
#include "game/devices/bonuses/bonusEnergyBar.h"
#include "game/devices/bonuses/bonusFan.h"
#include "game/devices/bonuses/bonusFreeze.h"
#include "game/devices/bonuses/bonusShop.h"
#include "game/devices/bonuses/robotAdvert.h"
#include "game/devices/catalogue/DeviceCatalogue.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/devices/kinds/deviceExercise.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/devices/kinds/deviceTable.h"
#include "game/devices/robots/robotFixer.h"
#include "game/devices/robots/robotTrainer.h"
#include "game/shell/TweenEffect.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDevices = 24;
constexpr int kSeats = 3;
constexpr std::int32_t kMidCycle = 500;
constexpr std::int32_t kMidMaking = 100;
constexpr std::int32_t kMidRepairCel = 10;
constexpr std::int32_t kTypes[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 19, 20};
constexpr std::int32_t kRope = 5;
constexpr int kMoneyPictures = 10;
constexpr std::int32_t kMidShower = 100;
constexpr std::int32_t kMidBonusWork = 10;

using ImageRef = Plumo::SharedItemRef<Plumo::PlumoImage>;

// A picture of that size in one colour, cut into columns x rows cels.
std::unique_ptr<Plumo::PlumoImage> Sheet(int width, int height, std::uint32_t argb, int columns = 1,
                                         int rows = 1) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
  auto image = std::make_unique<Plumo::PlumoImage>();
  image->SetBits(pixels.data(), width, height);
  image->SetNumCols(columns);
  image->SetNumRows(rows);
  return image;
}

// The reference holds the bench's own picture (an assignment would drop a plain item).
void Hold(ImageRef& ref, Plumo::PlumoImage* image) {
  ref.~ImageRef();
  new (&ref) ImageRef(image, false);
}

// Cel n of the sheet with its top-left at (x, y), drawn straight.
void DrawCelAt(Plumo::Graphics& g, Plumo::PlumoImage* sheet, int cel, int x, int y) {
  const int columns = sheet->GetNumCols();
  const int cels = columns * sheet->GetNumRows();
  cel %= cels;
  const Plumo::Rect src = sheet->GetCelRect(cel % columns, cel / columns);
  Plumo::Transform plain;
  g.DrawImageTransform(sheet, plain, src, static_cast<float>(x) + src.width / 2.0f,
                       static_cast<float>(y) + src.height / 2.0f);
}

// The bar background and the bar filled to the device's progress.
void DrawBarAt(Plumo::Graphics& g, Plumo::PlumoImage* back, Plumo::PlumoImage* bar,
               const Plumo::TDevice& d) {
  g.PushState();
  g.DrawImage(back, Plumo::TruncFloat(d.barX), Plumo::TruncFloat(d.barY));
  g.DrawImage(bar, Plumo::TruncFloat(d.barX) + 1, Plumo::TruncFloat(d.barY) + 2,
              Plumo::Rect(1, 2, 30, 8));
  g.PopState();
}

// The placed bonuses along the top of the floor, each with its pictures, working or in use.
struct BonusCorner {
  std::unique_ptr<Plumo::PlumoImage> tableBack, plate, bar, fanSheet, freezeSheet, shopSheet, money,
      robotSheet, curtain, chair, pose;
  std::unique_ptr<gameSystem::bonusEnergyBar> table;
  std::unique_ptr<gameSystem::bonusFan> fan;
  std::unique_ptr<gameSystem::bonusFreeze> freeze;
  std::unique_ptr<gameSystem::bonusShop> shop;
  std::unique_ptr<gameSystem::robotAdvert> robot;
  std::unique_ptr<gameSystem::deviceShower> shower;
  std::unique_ptr<gameSystem::deviceRelaxChair> relax;
  std::vector<std::unique_ptr<Plumo::Client>> clients;
  std::vector<Plumo::TDevice*> all;

  template <class Kind>
  static std::unique_ptr<Kind> Make(std::int32_t type, int x, int y) {
    std::unique_ptr<Kind> made(
        static_cast<Kind*>(gameSystem::FindDeviceCreator(type)(type, x, y, 6)));
    made->typeId = type;
    return made;
  }

  BonusCorner(Plumo::PlumoImage* barBack, Plumo::PlumoImage* barFill) {
    tableBack = Sheet(128, 96, 0xC0C9A27Eu);
    plate = Sheet(70, 40, 0xE0E8E8E8u);
    bar = Sheet(24, 12, 0xFFB5651Du);
    fanSheet = Sheet(500, 880, 0xC07FB8E0u, 5, 8);
    freezeSheet = Sheet(600, 220, 0xC0A0E0FFu, 6, 2);
    shopSheet = Sheet(1000, 350, 0xC0E0A040u, 10, 5);
    money = Sheet(48, 32, 0xE040A040u);
    robotSheet = Sheet(500, 480, 0xC0909090u, 5, 4);
    curtain = Sheet(225, 256, 0xC0F0F0FFu, 3, 2);
    chair = Sheet(128, 128, 0xC0806040u);
    pose = Sheet(320, 448, 0xC0FF7A59u, 5, 4);
    table = Make<gameSystem::bonusEnergyBar>(14, 300, 10);
    Hold(table->tableImage, tableBack.get());
    Hold(table->plateImage, plate.get());
    Hold(table->energyBarImage, bar.get());
    fan = Make<gameSystem::bonusFan>(12, 420, 0);
    Hold(fan->fanImage, fanSheet.get());
    freeze = Make<gameSystem::bonusFreeze>(13, 540, 0);
    Hold(freeze->workPicture, freezeSheet.get());
    shop = Make<gameSystem::bonusShop>(15, 666, 30);
    Hold(shop->shopImage, shopSheet.get());
    Hold(shop->moneyImage, money.get());
    robot = Make<gameSystem::robotAdvert>(27, 698, 35);
    Hold(robot->robotImage, robotSheet.get());
    shower = Make<gameSystem::deviceShower>(11, 900, 300);
    Hold(shower->curtainSheet, curtain.get());
    relax = Make<gameSystem::deviceRelaxChair>(7, 880, 560);
    Hold(relax->chairImage, chair.get());
    Hold(relax->chairWorkImage, chair.get());
    all = {table.get(), fan.get(),    freeze.get(), shop.get(),
           robot.get(), shower.get(), relax.get()};
    for (Plumo::TDevice* d : all) {
      Hold(d->scaleBackImage, barBack);
      Hold(d->scaleImage, barFill);
    }
    for (gameSystem::bonusCharged* charged :
         {static_cast<gameSystem::bonusCharged*>(fan.get()),
          static_cast<gameSystem::bonusCharged*>(freeze.get())}) {
      charged->charge = charged->chargeNeeded + 1;
      charged->charged = true;
      charged->working = true;
    }
    shower->client = Seat(*shower);
    shower->working = true;
    shower->curtainOpening = false;
    shower->curtainClosing = true;
    relax->client = Seat(*relax);
    relax->StartUse();
  }
  ~BonusCorner() {
    shower->client = nullptr;
    relax->client = nullptr;
  }
  Plumo::Client* Seat(Plumo::TDevice& device) {
    auto who = std::make_unique<Plumo::Client>();
    who->order = std::make_unique<Plumo::Order>(1, Plumo::OrderItem::FromType(device.typeId));
    who->patienceLimit = 3000;
    who->device = &device;
    who->orderTaken = true;
    who->thinkingDone = true;
    Hold(who->deviceAnimImages[device.typeId], pose.get());
    clients.push_back(std::move(who));
    return clients.back().get();
  }
  // Keeps the working ones in the middle of their work and the money pictures rising.
  void Rewind() {
    fan->progress = freeze->progress = kMidBonusWork;
    shower->progress = kMidShower;
    while (static_cast<int>(shop->moneyTweens.size()) < kMoneyPictures) shop->AddMoneyTween();
  }
  void Tick() {
    Rewind();
    for (Plumo::TDevice* d : all) d->Update();
  }
  void Frame(Plumo::Graphics& g) {
    for (Plumo::TDevice* d : all) d->UpdateF(1.0f);
    for (Plumo::TDevice* d : all) d->Draw(g);
  }
  // The same pictures drawn straight: cels, the plate and its bars, the money pictures, the
  // robot's cel scaled, the seated client's cel and the bars of the fan and the freeze.
  void DrawDirect(Plumo::Graphics& g, Plumo::PlumoImage* barBack, Plumo::PlumoImage* barFill) {
    const auto at = [](float v) { return Plumo::TruncFloat(v); };
    g.DrawImage(tableBack.get(), at(table->x), at(table->y));
    g.DrawImage(plate.get(), at(table->x) + 30, at(table->y) + 27);
    for (const auto& [bx, by] : table->barOffsets)
      g.DrawImage(bar.get(), at(table->x) + 30 + bx, at(table->y) + 27 + by);
    DrawCelAt(g, fanSheet.get(), fan->animFrame, at(fan->x) + 25, at(fan->y) + 10);
    DrawCelAt(g, freezeSheet.get(), freeze->animFrame, at(freeze->x) + 25, at(freeze->y) + 10);
    for (Plumo::TDevice* d :
         {static_cast<Plumo::TDevice*>(fan.get()), static_cast<Plumo::TDevice*>(freeze.get())})
      DrawBarAt(g, barBack, barFill, *d);
    DrawCelAt(g, shopSheet.get(), shop->animFrame, at(shop->x) + 25, at(shop->y) + 10);
    for (std::size_t i = 0; i < shop->moneyTweens.size(); ++i)
      g.DrawImage(money.get(), at(shop->x) + 40, at(shop->y) - static_cast<int>(i) * 3);
    const Plumo::Rect cel = robotSheet->GetCelRect(robot->animFrame % 5, robot->animFrame / 5);
    Plumo::Transform scaled;
    scaled.Scale(robot->facingLeft ? -0.7f : 0.7f, 0.7f);
    g.DrawImageTransform(robotSheet.get(), scaled, cel, static_cast<float>(robot->position.x),
                         static_cast<float>(robot->position.y));
    DrawCelAt(g, curtain.get(), shower->curtainCel, at(shower->x), at(shower->y));
    DrawBarAt(g, barBack, barFill, *shower);
    g.DrawImage(chair.get(), at(relax->x), at(relax->y));
    DrawCelAt(g, pose.get(), relax->client->frame, at(relax->x), at(relax->y));
  }
};

struct Floor {
  std::unique_ptr<KWindow> window;
  Plumo::PlumoAppBase app;
  std::unique_ptr<Plumo::Graphics> context;
  std::unique_ptr<Plumo::PlumoImage> work, rope, pose, seat, sign, barBack, bar, table, pad;
  std::vector<std::unique_ptr<Plumo::PlumoImage>> robotSheets;
  std::vector<std::unique_ptr<gameSystem::deviceExercise>> devices;
  std::vector<std::unique_ptr<gameSystem::deviceTable>> tables;
  std::vector<std::unique_ptr<gameSystem::deviceClientArticle>> seats;
  std::vector<std::unique_ptr<Plumo::Client>> clients;
  std::vector<std::unique_ptr<Plumo::Staff>> staff;
  std::unique_ptr<Plumo::robotTrainer> trainer;
  std::unique_ptr<Plumo::robotFixer> fixer;
  std::unique_ptr<BonusCorner> bonuses;
  bool ready = false;

  Floor() {
    window = bench::openWindow(kWidth, kHeight);
    if (!window) return;
    app.mWidth = kWidth;
    app.mHeight = kHeight;
    app.mWindow = window.get();
    context = std::make_unique<Plumo::Graphics>();
    work = Sheet(520, 476, 0xC01FA3A0u, 5, 4);
    rope = Sheet(520, 40, 0xC0F2E8CFu, 13, 1);
    pose = Sheet(320, 448, 0xC0FF7A59u, 5, 4);
    seat = Sheet(100, 80, 0xC08FDED8u);
    sign = Sheet(48, 48, 0xE0FFC94Au);
    barBack = Sheet(64, 12, 0xFF1E2A3Au);
    bar = Sheet(64, 12, 0xFF6CC46Bu);
    table = Sheet(128, 128, 0xC0C9A27Eu);
    pad = Sheet(96, 48, 0xC05A6B7Cu);
    for (int i = 0; i < kDevices; ++i) AddDevice(i);
    for (int i = 0; i < kSeats; ++i) {
      auto s = std::make_unique<gameSystem::deviceClientArticle>();
      Hold(s->articleImage, seat.get());
      s->LayOut(520 + i * 110, 20, 6);
      seats.push_back(std::move(s));
    }
    AddTable(21, 40);
    AddTable(22, 200);
    trainer = MakeRobot<Plumo::robotTrainer>(880.0f, 80.0f);
    fixer = MakeRobot<Plumo::robotFixer>(960.0f, 80.0f);
    SendToWork(trainer.get(), devices[1].get());
    SendToWork(fixer.get(), devices[3].get());
    bonuses = std::make_unique<BonusCorner>(barBack.get(), bar.get());
    ready = work->GetGraphic() != nullptr;
    window->setWorldView(0, 0, 0, 1, true);
  }
  ~Floor() {
    for (auto& d : devices) d->client = nullptr;
    app.mWindow = nullptr;  // the window is this set-up's own
  }

  void AddDevice(int i) {
    const std::int32_t type = kTypes[i % std::size(kTypes)];
    Plumo::TDevice* made =
        gameSystem::FindDeviceCreator(type)(type, 10 + (i % 8) * 125, 150 + (i / 8) * 200, 6);
    std::unique_ptr<gameSystem::deviceExercise> d(static_cast<gameSystem::deviceExercise*>(made));
    d->typeId = type;
    d->showSigns = true;
    Hold(d->workPicture, type == kRope ? rope.get() : work.get());
    Hold(d->brokenPicture, table.get());
    Hold(d->idlePicture, table.get());
    Hold(d->wantStaffSign, sign.get());
    Hold(d->scaleBackImage, barBack.get());
    Hold(d->scaleImage, bar.get());
    auto c = std::make_unique<Plumo::Client>();
    c->order = std::make_unique<Plumo::Order>(4, Plumo::OrderItem::FromType(type));
    c->landed = true;
    Hold(c->deviceAnimImages[type], pose.get());
    c->frame = i % 20;
    d->client = c.get();
    if (i % 2 == 0) {
      staff.push_back(std::make_unique<Plumo::Staff>());
      d->staff = staff.back().get();
    }
    d->Update();
    d->progress = kMidCycle;
    clients.push_back(std::move(c));
    devices.push_back(std::move(d));
  }

  // A table making its item (no level: no effect and no item).
  void AddTable(std::int32_t type, int x) {
    Plumo::TDevice* made = gameSystem::FindDeviceCreator(type)(type, x, 20, 6);
    std::unique_ptr<gameSystem::deviceTable> t(static_cast<gameSystem::deviceTable*>(made));
    t->typeId = type;
    Hold(t->tableImage, table.get());
    Hold(t->orderSign, sign.get());
    Hold(t->orderSignOver, sign.get());
    Hold(t->scaleBackImage, barBack.get());
    Hold(t->scaleImage, bar.get());
    t->working = true;
    t->progress = kMidMaking;
    tables.push_back(std::move(t));
  }

  template <class Kind>
  std::unique_ptr<Kind> MakeRobot(float hx, float hy) {
    auto robot = std::make_unique<Kind>();
    robot->homeX = hx;
    robot->homeY = hy;
    Hold(robot->scaleBackImage, barBack.get());
    robot->LoadAnimations(0);
    const Plumo::FlyingRobot::Look& look = Kind::kLook;
    for (int s = 0; s < Plumo::FlyingRobot::kStates; ++s) {
      robotSheets.push_back(Sheet(96 * look.columns[s], 112 * look.rows[s], 0xC0B0B8C8u,
                                  look.columns[s], look.rows[s]));
      Hold(robot->sheets[s], robotSheets.back().get());
    }
    Hold(robot->landingImage, pad.get());
    return robot;
  }

  // Wakes, flies and reaches the device's work.
  static void SendToWork(Plumo::FlyingRobot* robot, Plumo::TDevice* device) {
    robot->dispatched = true;
    if (auto* t = dynamic_cast<Plumo::robotTrainer*>(robot)) t->GoTrainAt(device);
    if (auto* f = dynamic_cast<Plumo::robotFixer*>(robot)) f->GoRepairAt(device);
    for (int n = 0; n < 100 && robot->state != Plumo::FlyingRobot::kWork; ++n) robot->Update();
  }

  // Keeps every device, table and robot in the middle of its work.
  void Rewind() {
    for (auto& d : devices) d->progress = kMidCycle;
    for (auto& t : tables) t->progress = kMidMaking;
    fixer->animFrame = kMidRepairCel;
  }

  void Tick() {
    Rewind();
    for (auto& d : devices) d->Update();
    for (auto& t : tables) t->Update();
    for (auto& s : seats) s->Update();
    trainer->Update();
    fixer->Update();
    bonuses->Tick();
  }
};

Floor& floor() {
  static Floor f;
  return f;
}

void BM_DeviceFrame(benchmark::State& state) {
  Floor& f = floor();
  if (!f.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  for (auto _ : state) {
    f.Tick();
    for (auto& d : f.devices) d->UpdateF(1.0f);
    for (auto& s : f.seats) s->Draw(*f.context);
    for (auto& t : f.tables) t->Draw(*f.context);
    for (auto& d : f.devices) d->Draw(*f.context);
    f.trainer->Draw(*f.context);
    f.fixer->Draw(*f.context);
    f.bonuses->Frame(*f.context);
    glFinish();
  }
}
BENCHMARK(BM_DeviceFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same pictures, drawn straight: each device's cel and its client's cel (the rope over its
// client), the sign, the bars, the tables, each robot's pad and cel, and the bonuses' pictures.
void BM_DirectDraw(benchmark::State& state) {
  Floor& f = floor();
  if (!f.ready) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  Plumo::Graphics& g = *f.context;
  for (auto _ : state) {
    for (auto& s : f.seats)
      g.DrawImage(f.seat.get(), Plumo::TruncFloat(s->x), Plumo::TruncFloat(s->y));
    for (auto& t : f.tables) {
      g.DrawImage(f.table.get(), Plumo::TruncFloat(t->x), Plumo::TruncFloat(t->y));
      DrawBarAt(g, f.barBack.get(), f.bar.get(), *t);
    }
    for (auto& d : f.devices) {
      const int px = d->PictureX();
      const int py = d->PictureY();
      const int cel = d->client->frame;
      const int cx = px + d->client->GetDeviceOffsetX(d->typeId);
      const int cy = py + d->client->GetDeviceOffsetY(d->typeId);
      if (d->typeId == kRope) {
        DrawCelAt(g, f.pose.get(), cel, cx, cy);
        DrawCelAt(g, f.rope.get(), d->animFrame, px, py);
      } else {
        DrawCelAt(g, f.work.get(), cel, px, py);
        DrawCelAt(g, f.pose.get(), cel, cx, cy);
      }
      if (d->staff == nullptr)
        g.DrawImage(f.sign.get(), Plumo::TruncFloat(d->signX), Plumo::TruncFloat(d->signY));
      DrawBarAt(g, f.barBack.get(), f.bar.get(), *d);
    }
    for (Plumo::FlyingRobot* r : {static_cast<Plumo::FlyingRobot*>(f.trainer.get()),
                                  static_cast<Plumo::FlyingRobot*>(f.fixer.get())}) {
      g.DrawImage(f.pad.get(), Plumo::TruncFloat(r->homeX) - 48, Plumo::TruncFloat(r->homeY) - 24);
      DrawCelAt(g, r->sheets[Plumo::FlyingRobot::kWork].Get(), r->animFrame, r->position.x - 48,
                r->position.y - 112);
    }
    f.bonuses->DrawDirect(g, f.barBack.get(), f.bar.get());
    glFinish();
  }
}
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DeviceTicks(benchmark::State& state) {
  Floor& f = floor();
  for (auto _ : state) {
    f.Tick();
    benchmark::DoNotOptimize(f.devices.front()->progress);
  }
}
BENCHMARK(BM_DeviceTicks)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

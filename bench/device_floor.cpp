// A club floor of 24 bikes and 3 waiting seats, every bike with a client in the middle of a
// cycle (half of them helped by a staff member, the others showing the staff-wanted sign) and its
// progress bar: one device tick, one frame update and one draw into the 1024 x 768 back buffer,
// against drawing the same cels, signs and bars straight through the drawing context, and the
// ticks alone (to compare with the 10 ms update step). Wall time with glFinish before the clock
// stops. Needs a display (Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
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
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBikes = 24;
constexpr int kSeats = 3;
constexpr std::int32_t kMidCycle = 500;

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

struct Floor {
  std::unique_ptr<KWindow> window;
  Plumo::PlumoAppBase app;
  std::unique_ptr<Plumo::Graphics> context;
  std::unique_ptr<Plumo::PlumoImage> work, pose, seat, sign, barBack, bar;
  std::vector<std::unique_ptr<gameSystem::deviceBike>> bikes;
  std::vector<std::unique_ptr<gameSystem::deviceClientArticle>> seats;
  std::vector<std::unique_ptr<Plumo::Client>> clients;
  std::vector<std::unique_ptr<Plumo::Staff>> staff;
  bool ready = false;

  Floor() {
    window = bench::openWindow(kWidth, kHeight);
    if (!window) return;
    app.mWidth = kWidth;
    app.mHeight = kHeight;
    app.mWindow = window.get();
    context = std::make_unique<Plumo::Graphics>();
    work = Sheet(520, 476, 0xC01FA3A0u, 5, 4);
    pose = Sheet(320, 448, 0xC0FF7A59u, 5, 4);
    seat = Sheet(100, 80, 0xC08FDED8u);
    sign = Sheet(48, 48, 0xE0FFC94Au);
    barBack = Sheet(64, 12, 0xFF1E2A3Au);
    bar = Sheet(64, 12, 0xFF6CC46Bu);
    for (int i = 0; i < kBikes; ++i) AddBike(i);
    for (int i = 0; i < kSeats; ++i) {
      auto s = std::make_unique<gameSystem::deviceClientArticle>();
      Hold(s->articleImage, seat.get());
      s->LayOut(520 + i * 110, 20, 6);
      seats.push_back(std::move(s));
    }
    ready = work->GetGraphic() != nullptr;
    window->setWorldView(0, 0, 0, 1, true);
  }
  ~Floor() {
    for (auto& b : bikes) b->client = nullptr;
    app.mWindow = nullptr;  // the window is this set-up's own
  }

  void AddBike(int i) {
    auto b = std::make_unique<gameSystem::deviceBike>();
    b->Load(10 + (i % 8) * 125, 150 + (i / 8) * 200, 6);
    b->typeId = 2;
    b->showSigns = true;
    Hold(b->workPicture, work.get());
    Hold(b->brokenPicture, work.get());
    Hold(b->wantStaffSign, sign.get());
    Hold(b->scaleBackImage, barBack.get());
    Hold(b->scaleImage, bar.get());
    auto c = std::make_unique<Plumo::Client>();
    c->order = std::make_unique<Plumo::Order>(4, Plumo::OrderItem::FromType(2));
    c->landed = true;
    Hold(c->deviceAnimImages[2], pose.get());
    c->frame = i % 20;
    b->client = c.get();
    if (i % 2 == 0) {
      staff.push_back(std::make_unique<Plumo::Staff>());
      b->staff = staff.back().get();
    }
    b->Update();
    b->progress = kMidCycle;
    clients.push_back(std::move(c));
    bikes.push_back(std::move(b));
  }

  // Keeps every bike in the middle of its cycle.
  void Rewind() {
    for (auto& b : bikes) b->progress = kMidCycle;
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
    f.Rewind();
    for (auto& b : f.bikes) b->Update();
    for (auto& s : f.seats) s->Update();
    for (auto& b : f.bikes) b->UpdateF(1.0f);
    for (auto& s : f.seats) s->Draw(*f.context);
    for (auto& b : f.bikes) b->Draw(*f.context);
    glFinish();
  }
}
BENCHMARK(BM_DeviceFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same pictures, drawn straight: each bike's cel and its client's cel, the sign, the bar.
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
    for (auto& b : f.bikes) {
      const int px = b->PictureX();
      const int py = b->PictureY();
      const int cel = b->client->frame;
      Plumo::Transform plain;
      const Plumo::Rect src = f.work->GetCelRect(cel % 5, cel / 5);
      g.DrawImageTransform(f.work.get(), plain, src, static_cast<float>(px) + 52.0f,
                           static_cast<float>(py) + 59.5f);
      const Plumo::Rect body = f.pose->GetCelRect(cel % 5, cel / 5);
      g.DrawImageTransform(f.pose.get(), plain, body, static_cast<float>(px) + 32.0f,
                           static_cast<float>(py) + 56.0f);
      if (b->staff == nullptr)
        g.DrawImage(f.sign.get(), Plumo::TruncFloat(b->signX), Plumo::TruncFloat(b->signY));
      g.PushState();
      g.DrawImage(f.barBack.get(), Plumo::TruncFloat(b->barX), Plumo::TruncFloat(b->barY));
      g.DrawImage(f.bar.get(), Plumo::TruncFloat(b->barX) + 1, Plumo::TruncFloat(b->barY) + 2,
                  Plumo::Rect(1, 2, 30, 8));
      g.PopState();
    }
    glFinish();
  }
}
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DeviceTicks(benchmark::State& state) {
  Floor& f = floor();
  for (auto _ : state) {
    f.Rewind();
    for (auto& b : f.bikes) b->Update();
    for (auto& s : f.seats) s->Update();
    benchmark::DoNotOptimize(f.bikes.front()->progress);
  }
}
BENCHMARK(BM_DeviceTicks)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The particle system drawing through the OpenGL renderer into a render target, read back as a
// picture. Review pictures of the effects the game uses go to the build's review folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "engine/images/KImage.h"
#include "engine/window/KRendererFactory.h"
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/particles/CGraphics_Dalo.h"
#include "game/shell/particles/CTexture_Dalo.h"
#include "game/shell/particles/ParticleSystem.h"
#include "platform/particles/PyroSprites.h"
#include "tests/support/TestWindow.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kBackground = 0.1f;  // dark grey, so that alpha-blended effects show too

struct Screen {
  std::unique_ptr<KWindow> window;
  std::unique_ptr<KGraphic> target;
  std::unique_ptr<KGraphic> brush;
};

// The suite's one window and 1024 x 768 target; none without a display. Closed when the suite
// ends, so that no driver thread outlives the tests.
std::unique_ptr<Screen>& screenSlot() {
  static std::unique_ptr<Screen> slot;
  return slot;
}

Screen* screen() {
  auto& slot = screenSlot();
  if (slot) return slot.get();
  auto s = std::make_unique<Screen>();
  s->window = testsupport::openTestWindow(kWidth, kHeight, "particles");
  if (!s->window) return nullptr;
  s->target.reset(createKGraphic());
  s->brush.reset(createKGraphic());
  if (!s->target->makeRenderTarget(kWidth, kHeight, true, true, false)) return nullptr;
  slot = std::move(s);
  return slot.get();
}

// The RGBA pixels of a saved picture.
std::vector<std::uint32_t> readBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  KImage image;
  if (!image.decode(K_IMAGE_PNG, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return {};
  return std::vector<std::uint32_t>(image.getPixels(),
                                    image.getPixels() + static_cast<std::size_t>(kWidth) * kHeight);
}

// Brighter than the background by a clear margin in any channel.
bool lit(std::uint32_t rgba) {
  for (int shift = 0; shift < 24; shift += 8)
    if (static_cast<int>(rgba >> shift & 0xFF) > 26 + 40) return true;
  return false;
}

class ParticleDraw : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { screenSlot().reset(); }

  void SetUp() override {
    s = screen();
    if (!s) GTEST_SKIP() << "no display for an OpenGL window";
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
    system.Init();
    g = std::make_unique<Plumo::Graphics>();  // after the window: it makes its own batch
    std::filesystem::create_directories(VANTOREL_REVIEW_DIR);
  }

  void frame(float dt = 1.0f) {
    updates += 100.0f / 60.0f;
    for (; updates >= 1.0f; updates -= 1.0f) system.Update();
    system.Tick(dt);
  }

  // Draws the system onto the target, over the background when clear is set.
  void draw(bool clear) {
    s->target->beginRenderToTarget();
    if (clear) s->brush->fillRect(0, 0, kWidth, kHeight, kBackground, kBackground, kBackground, 1);
    system.Render(g.get());
    s->target->endRenderToTarget();
  }

  std::vector<std::uint32_t> save(const std::string& name) {
    const std::string path = std::string(VANTOREL_REVIEW_DIR) + "/" + name + ".png";
    EXPECT_TRUE(s->target->savePicture(path.c_str(), K_IMAGE_PNG));
    return readBack(path);
  }

  Screen* s = nullptr;
  ParticleSystem system;
  std::unique_ptr<Plumo::Graphics> g;
  float updates = 0.0f;
};

std::size_t litCount(const std::vector<std::uint32_t>& pixels) {
  std::size_t n = 0;
  for (std::uint32_t p : pixels) n += lit(p) ? 1 : 0;
  return n;
}

TEST_F(ParticleDraw, EveryEmitterDrawsWithinTwentyTicks) {
  for (int index = 0; index < 48; ++index) {
    const int id = system.SpawnAt(index, 512, 384, 999999);
    for (int t = 0; t < 20; ++t) {
      system.Tick(1.0f);
      system.Update();
    }
    draw(true);
    const std::vector<std::uint32_t> pixels = save("within_20_ticks");
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    EXPECT_GT(litCount(pixels), 10u) << "emitter " << index;
    EXPECT_FALSE(lit(pixels[0])) << "emitter " << index;
    system.Kill(id);
    system.Tick(1.0f);
    for (int t = 0; t < 500; ++t) system.Update();  // the retired group goes
  }
  std::filesystem::remove(std::string(VANTOREL_REVIEW_DIR) + "/within_20_ticks.png");
}

TEST_F(ParticleDraw, FlyingEffectLightsPixelsAlongItsPath) {
  draw(true);
  const int id = system.Spawn(6, 100, 384, 900, 384, 0, 8, 'f');
  int frames = 0;
  while (system.IsEffectAlive(id) && frames < 400) {
    frame();
    draw(false);  // the target keeps what was drawn: the path builds up
    ++frames;
  }
  const std::vector<std::uint32_t> pixels = save("flying_path");
  ASSERT_FALSE(pixels.empty());
  for (int x = 120; x <= 880; x += 40) {
    bool near = false;
    for (int y = 364; y <= 404 && !near; ++y) near = lit(pixels[y * kWidth + x]);
    EXPECT_TRUE(near) << "nothing drawn at x " << x;
  }
  for (int x = 0; x < kWidth; x += 16) EXPECT_FALSE(lit(pixels[150 * kWidth + x])) << x;
}

// One picture of each effect the game uses, as it plays: stationary effects after a second,
// followed and flying ones along their way.
TEST_F(ParticleDraw, ReviewPicturesOfTheUsedEffects) {
  const struct {
    int index;
    char kind;  // 's' stationary, 'b' a short burst, 'f' flying, 'm' following a moving owner
  } effects[] = {{2, 's'},  {3, 's'},  {4, 'f'},  {6, 'm'},  {7, 'm'},  {9, 's'},
                 {10, 'b'}, {11, 'b'}, {24, 's'}, {27, 's'}, {38, 's'}, {39, 'b'},
                 {42, 's'}, {43, 's'}, {44, 's'}, {45, 's'}, {0, 'b'}};
  for (const auto& e : effects) {
    float x = 312.0f;
    float y = 384.0f;
    int frames = 60;
    if (e.kind == 's' || e.kind == 'b') system.SpawnAt(e.index, 512, 384, 999999);
    if (e.kind == 'm') system.SpawnEmitter(e.index, &x, &y, false);
    // The level-complete banner's confetti flies from the banner downwards.
    if (e.kind == 'f') system.Spawn(e.index, 512, 150, 512, 525, 999999, 2, 'f');
    if (e.kind == 'f') frames = 120;
    if (e.kind == 'b') frames = 12;
    for (int f = 0; f < frames; ++f) {
      if (e.kind == 'm') x += 6.0f;
      frame();
    }
    draw(true);
    const std::vector<std::uint32_t> pixels = save("emitter_" + std::to_string(e.index));
    EXPECT_GT(litCount(pixels), 10u) << "emitter " << e.index;
    system.Shutdown();
    system.Init();
  }
}

// The device draws a buffer's quads as one batch; blitting them one by one gives the same pixels.
TEST_F(ParticleDraw, BatchedQuadsReadBackAsOneBlitEach) {
  using namespace PyroParticles;
  CGraphics_Dalo device(nullptr, nullptr, 0);
  const std::vector<std::uint8_t> sprite = makeSpritePixels(PyroSprite::Glow);
  PyroGraphics::CBitmap bitmap(sprite.data(), kSpriteSize, kSpriteSize, 0);
  PyroGraphics::ITexture* texture = nullptr;
  ASSERT_EQ(device.CreateTexture(&texture, &bitmap, 0), 0);
  const std::unique_ptr<PyroGraphics::ITexture> ownedTexture(texture);
  PyroGraphics::IVertexBuffer2* buffer = nullptr;
  constexpr int kQuadCount = 96;
  ASSERT_EQ(device.CreateVertexBuffer2(&buffer, kQuadCount * 4, 28, 0, 0), 0);
  const std::unique_ptr<PyroGraphics::IVertexBuffer2> ownedBuffer(buffer);
  std::vector<PyroGraphics::QuadVertex> v;
  for (int q = 0; q < kQuadCount; ++q) {
    // Overlapping quads of several sizes and colours, some turned.
    const float x = 100.0f + static_cast<float>(q % 12) * 30.0f;
    const float y = 100.0f + static_cast<float>(q / 12) * 25.0f;
    const float h = 12.0f + static_cast<float>(q % 5) * 6.0f;
    const float t = (q % 3 == 0) ? 0.5f : 0.0f;
    const std::uint32_t color = 0x40000000u * static_cast<std::uint32_t>(q % 4 + 1) - 1u -
                                static_cast<std::uint32_t>(q * 0x030507);
    const float cx[4] = {-h, h, h, -h};
    const float cy[4] = {-h, -h, h, h};
    for (int k = 0; k < 4; ++k)
      v.push_back({x + cx[k] - cy[k] * t, y + cy[k] + cx[k] * t, 0, 1, color,
                   cx[k] > 0 ? 1.0f : 0.0f, cy[k] > 0 ? 1.0f : 0.0f});
  }
  ASSERT_EQ(buffer->Write(v.data(), 0, static_cast<std::int32_t>(v.size() * 28), 0), 0);
  KGraphic* picture = static_cast<CTexture_Dalo*>(texture)->GetGraphic();
  for (const auto& blend : {PyroGraphics::kBlendAdditive, PyroGraphics::kBlendAlpha}) {
    device.SetTexture(0, texture);
    device.SetBlendState(blend[0], blend[1]);
    s->target->beginRenderToTarget();
    s->brush->fillRect(0, 0, kWidth, kHeight, kBackground, kBackground, kBackground, 1);
    ASSERT_EQ(device.DrawQuads2(buffer, 0, kQuadCount, 0), 0);
    s->target->endRenderToTarget();
    const std::vector<std::uint32_t> batched = save("batched");
    s->target->beginRenderToTarget();
    s->brush->fillRect(0, 0, kWidth, kHeight, kBackground, kBackground, kBackground, 1);
    picture->setAlphaMode(device.GetBlendMode());
    for (int q = 0; q < kQuadCount; ++q) {
      const PyroGraphics::QuadVertex* c = &v[static_cast<std::size_t>(q) * 4];
      constexpr float k = 1.0f / 255.0f;
      picture->setBlitColor(static_cast<float>(c[0].color >> 16 & 0xFF) * k,
                            static_cast<float>(c[0].color >> 8 & 0xFF) * k,
                            static_cast<float>(c[0].color & 0xFF) * k,
                            static_cast<float>(c[0].color >> 24) * k);
      const float w = kSpriteSize;
      picture->blitQuad(c[0].u * w, c[0].v * w, c[1].u * w, c[1].v * w, c[2].u * w, c[2].v * w,
                        c[3].u * w, c[3].v * w, c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y,
                        c[3].x, c[3].y);
    }
    s->target->endRenderToTarget();
    const std::vector<std::uint32_t> blitted = save("blitted");
    ASSERT_EQ(batched.size(), blitted.size());
    EXPECT_GT(litCount(batched), 5000u);
    // The two draw calls rasterise quad edges a little differently (measured: 0.2 % of the
    // pixels more than 2 levels apart, 0.03 % more than 10); the picture is the same.
    std::size_t apart = 0;
    std::size_t farApart = 0;
    for (std::size_t i = 0; i < batched.size(); ++i) {
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(batched[i] >> shift & 0xFF) -
                                       static_cast<int>(blitted[i] >> shift & 0xFF)));
      apart += most > 2 ? 1 : 0;
      farApart += most > 10 ? 1 : 0;
    }
    EXPECT_LT(apart, batched.size() / 200) << "blend " << blend[0];
    EXPECT_LT(farApart, batched.size() / 1000) << "blend " << blend[0];
  }
  std::filesystem::remove(std::string(VANTOREL_REVIEW_DIR) + "/batched.png");
  std::filesystem::remove(std::string(VANTOREL_REVIEW_DIR) + "/blitted.png");
}

}  // namespace

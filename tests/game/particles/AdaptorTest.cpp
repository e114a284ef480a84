/*
 * Checks the particle library's device, textures and vertex buffers by letting them draw into
 * recording pictures and batches, then reading the logged calls. A Fixture first overrides the
 * renderer factory, so that the picture made for its texture is a RecordingGraphic, and then fills
 * a buffer with six quads whose values reveal their vertex number. Without batches each quad
 * arrives as one blitQuad, which blitsOf joins with the colour and mode set before it; with
 * batches the quads go to lastBatch. The override has to be in place before the device makes a
 * picture. Success is a return of 0, and refused creations must also null their out pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/window/KRendererFactory.h"
#include "game/shell/particles/CGraphics_Dalo.h"
#include "game/shell/particles/CTexture_Dalo.h"
#include "game/shell/particles/CVertexBuffer2Adaptor.h"
#include "game/shell/particles/CVertexBuffer_Dalo.h"
#include "tests/support/RecordingBatch.h"
#include "tests/support/RecordingGraphic.h"
#include "tests/support/RecordingRenderer.h"

using namespace PyroParticles;
using PyroGraphics::CBitmap;
using PyroGraphics::ITexture;
using PyroGraphics::IVertexBuffer;
using PyroGraphics::IVertexBuffer2;
using PyroGraphics::QuadVertex;
using testsupport::RecordingGraphic;

namespace {

// One blitQuad as the picture drew it, with the colour and blending set before it.
struct Blit {
  // Four x, y pairs in texture pixels, in the order of the quad's vertices; dest holds the
  // matching screen corners.
  std::array<float, 8> source;
  std::array<float, 8> dest;
  std::array<float, 4> color;
  KAlphaMode alphaMode;
};

// Replays the log in order and remembers the latest colour and mode, because blitQuad itself
// carries only the sixteen corner numbers: source in 0 to 7, destination in 8 to 15.
std::vector<Blit> blitsOf(const RecordingGraphic& g) {
  std::vector<Blit> out;
  std::array<float, 4> color = {1, 1, 1, 1};
  // Shows up in a Blit when no mode was set before it, so a missing setAlphaMode fails the
  // comparison.
  KAlphaMode mode = -1;
  for (const testsupport::RecordedCall& c : g.calls.all()) {
    const auto n = [&c](std::size_t i) { return static_cast<float>(c.number(i)); };
    if (c.name == "setBlitColor") color = {n(0), n(1), n(2), n(3)};
    if (c.name == "setAlphaMode") mode = static_cast<KAlphaMode>(c.number(0));
    if (c.name != "blitQuad") continue;
    Blit b{{}, {}, color, mode};
    for (std::size_t k = 0; k < 8; ++k) {
      b.source[k] = n(k);
      b.dest[k] = n(k + 8);
    }
    out.push_back(b);
  }
  return out;
}

// Makes a picture whose operations fail, for the case of a refused upload.
KGraphic* makeRefusingGraphic() {
  auto* g = new RecordingGraphic;
  g->succeed = false;
  return g;
}

// The newest batch, borrowed and not owned. It is a global because the factory functions take no
// arguments and have no other way to hand it out.
testsupport::RecordingBatch* lastBatch = nullptr;
KGraphic* makeGraphic() { return new RecordingGraphic; }
KBatch* makeBatch() { return lastBatch = new testsupport::RecordingBatch; }
KBatch* makeNoBatch() { return nullptr; }

// Recording pictures, with or without batches: without, the device blits each quad itself.
struct Renderer {
  explicit Renderer(bool batches) {
    // Forgets the batch of an earlier test, so a non-null value means that this renderer made one.
    lastBatch = nullptr;
    setRendererFactoryOverride(&makeGraphic, batches ? &makeBatch : &makeNoBatch);
  }
  ~Renderer() { setRendererFactoryOverride(nullptr, nullptr); }
  // A copy would withdraw the override in its own destructor while the first object still needs
  // it.
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
};

// A device with one 4 x 2 texture set, and a buffer of six quads whose corners are numbered.
struct Fixture {
  // Member order matters: the override is installed before the device exists and withdrawn after
  // the buffer, texture and device are gone.
  Renderer renderer;
  CGraphics_Dalo device{nullptr, nullptr, 0};
  std::unique_ptr<ITexture> texture;
  std::unique_ptr<IVertexBuffer2> buffer;
  RecordingGraphic* graphic = nullptr;

  explicit Fixture(bool batches = false) : renderer(batches) {
    const std::vector<std::uint32_t> pixels(8, 0xFFFFFFFFu);
    CBitmap bitmap(pixels.data(), 4, 2, 0);
    ITexture* t = nullptr;
    EXPECT_EQ(device.CreateTexture(&t, &bitmap, 0), 0);
    texture.reset(t);
    // The newest live picture is the one CreateTexture has just made. The texture owns it, so this
    // pointer is valid only as long as the texture.
    graphic = RecordingGraphic::live().back();
    IVertexBuffer2* b = nullptr;
    // 24 vertices of 28 bytes are six quads in 672 bytes.
    EXPECT_EQ(device.CreateVertexBuffer2(&b, 24, 28, 0, 0), 0);
    buffer.reset(b);
    std::vector<QuadVertex> v(24);
    // Vertex i sits at (i, 100 + i) with i in its blue byte, so a recorded corner or colour tells
    // which vertex it came from. Within a quad, u and v run (0,0), (1,0), (1,1), (0,1).
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] = {static_cast<float>(i),
              100.0f + static_cast<float>(i),
              0,
              1,
              0xFF000000u | static_cast<std::uint32_t>(i),
              (i % 4 == 1 || i % 4 == 2) ? 1.0f : 0.0f,
              i % 4 >= 2 ? 1.0f : 0.0f};
    EXPECT_EQ(buffer->Write(v.data(), 0, 24 * 28, 0), 0);
    device.SetTexture(0, texture.get());
  }
};

}  // namespace

TEST(ParticleDevice, BlendPairsSelectTheAlphaMode) {
  const struct {
    // Only the pair 4, 1 gives mode 4; the other pairs listed, its reverse included, give mode 1.
    std::int32_t a, b, mode;
  } cases[] = {{4, 1, 4}, {1, 4, 1}, {1, 0, 1}, {4, 0, 1}, {0, 0, 1}, {2, 1, 1}};
  for (const auto& c : cases) {
    // A new fixture for each case keeps the log down to one blit.
    Fixture f;
    EXPECT_EQ(f.device.SetBlendState(c.a, c.b), 0);
    f.device.DrawQuads2(f.buffer.get(), 0, 1, 0);
    ASSERT_EQ(blitsOf(*f.graphic).size(), 1u);
    EXPECT_EQ(blitsOf(*f.graphic)[0].alphaMode, c.mode) << c.a << ", " << c.b;
  }
}

TEST(ParticleDevice, EachQuadIsOneBlitInItsFirstVertexColour) {
  Fixture f;
  // Quads 2 and 3 of 28-byte vertices start 224 bytes in.
  EXPECT_EQ(f.device.DrawQuads2(f.buffer.get(), 2, 2, 0), 0);
  ASSERT_EQ(blitsOf(*f.graphic).size(), 2u);
  for (int q = 0; q < 2; ++q) {
    const Blit b = blitsOf(*f.graphic)[static_cast<std::size_t>(q)];
    // Quad 2 begins at vertex 8, so its first corner is expected at (8, 108); quad 3 begins at
    // vertex 12.
    const int first = (q + 2) * 4;
    EXPECT_EQ(first * 28, q == 0 ? 224 : 336);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(b.dest[k * 2], static_cast<float>(first + k));
      EXPECT_EQ(b.dest[k * 2 + 1], 100.0f + static_cast<float>(first + k));
    }
    // Source corners in texture pixels: (u x 4, v x 2) around the picture.
    EXPECT_EQ(b.source, (std::array<float, 8>{0, 0, 4, 0, 4, 2, 0, 2}));
    // The comparison is exact, so the expected value is a product with 1/255; dividing by 255 can
    // round differently.
    EXPECT_EQ(b.color[2], static_cast<float>(first) * (1.0f / 255.0f));  // blue byte of vertex 0
    EXPECT_EQ(b.color[3], 1.0f);
  }
}

TEST(ParticleDevice, OneDrawIsOneBatchOfItsQuadsInTheirColours) {
  Fixture f(true);
  f.device.SetBlendState(4, 1);
  testsupport::RecordingBatch* made = nullptr;
  for (int draw = 0; draw < 2; ++draw) {
    // Each round must log one draw only. On the first round there is no batch yet, as it is made
    // by the draw itself.
    if (lastBatch) lastBatch->calls.clear();
    f.graphic->calls.clear();
    EXPECT_EQ(f.device.DrawQuads2(f.buffer.get(), 2, 2, 0), 0);
    ASSERT_NE(lastBatch, nullptr);
    if (draw == 0) made = lastBatch;
    EXPECT_EQ(lastBatch, made);  // made once, on the first draw
    std::vector<std::string> names = lastBatch->calls.names();
    // Allocating the buffer is allowed on the first draw only; on the second it would stay in the
    // list and fail the comparison.
    if (draw == 0 && !names.empty() && names.front() == "allocateBuffer")
      names.erase(names.begin());
    EXPECT_EQ(names, (std::vector<std::string>{"beginBatch", "addQuad", "addQuad", "endBatch"}));
    EXPECT_EQ(lastBatch->calls.last("beginBatch").pictures.at(0), f.graphic);
    const std::vector<testsupport::RecordedCall> quads = lastBatch->calls.named("addQuad");
    // Colours of batched quads still go through the picture, one call per quad, so they are read
    // from its log and the corners from the batch's.
    const std::vector<testsupport::RecordedCall> colors = f.graphic->calls.named("setBlitColor");
    ASSERT_EQ(colors.size(), 2u);
    for (std::size_t q = 0; q < 2; ++q) {
      const int first = static_cast<int>(q + 2) * 4;
      const float source[8] = {0, 0, 4, 0, 4, 2, 0, 2};
      for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(quads[q].number(k), source[k]);
      for (std::size_t k = 0; k < 4; ++k) {
        // Destination corner k is the argument pair 8 + 2k and 9 + 2k, after the eight source
        // numbers.
        EXPECT_EQ(quads[q].number(8 + k * 2), first + static_cast<int>(k));
        EXPECT_EQ(quads[q].number(9 + k * 2), 100.0 + first + static_cast<double>(k));
      }
      EXPECT_EQ(colors[q].number(2), static_cast<float>(first) * (1.0f / 255.0f));
    }
    EXPECT_EQ(f.graphic->calls.count("blitQuad"), 0);
    EXPECT_EQ(f.graphic->alphaMode, 4);
  }
}

TEST(ParticleDevice, ColourBytesBecomeBlitColour) {
  const struct {
    // Alpha is the top byte, then red, green and blue: 0x80FF4020 splits into 128, 255, 64 and 32.
    std::uint32_t argb;
    float r, g, b, a;
  } cases[] = {
      {0x80FF4020u, 1.0f, 64 * (1.0f / 255.0f), 32 * (1.0f / 255.0f), 128 * (1.0f / 255.0f)},
      {0xFF000000u, 0, 0, 0, 1.0f},
      {0x00FFFFFFu, 1.0f, 1.0f, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::vector<QuadVertex> quad(4, QuadVertex{0, 0, 0, 1, c.argb, 0, 0});
    quad[1].color = quad[2].color = quad[3].color = 0x12345678u;  // ignored
    ASSERT_EQ(f.buffer->Write(quad.data(), 0, 4 * 28, 0), 0);
    f.device.DrawQuads2(f.buffer.get(), 0, 1, 0);
    ASSERT_EQ(blitsOf(*f.graphic).size(), 1u);
    EXPECT_EQ(blitsOf(*f.graphic)[0].color, (std::array<float, 4>{c.r, c.g, c.b, c.a}));
  }
}

TEST(ParticleDevice, RefusesWhatDoesNotFit) {
  Fixture f;
  const std::uint8_t bytes[64] = {};
  const struct {
    const char* what;
    // The buffer holds quads 0 to 5. First 5 with count 2 would need quad 6, and the two cases
    // with the largest integer would wrap if first and count were added in 32 bits.
    std::int32_t first, count;
  } draws[] = {{"negative first", -1, 1},
               {"negative count", 0, -1},
               {"past the end", 5, 2},
               {"far past the end", std::numeric_limits<std::int32_t>::max(), 2},
               {"huge count", 1, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& d : draws) {
    EXPECT_NE(f.device.DrawQuads2(f.buffer.get(), d.first, d.count, 0), 0) << d.what;
    EXPECT_TRUE(blitsOf(*f.graphic).empty()) << d.what;
  }
  EXPECT_EQ(f.device.DrawQuads2(f.buffer.get(), 5, 1, 0), 0);  // the last quad fits
  // An empty range right at the end is valid and draws nothing.
  EXPECT_EQ(f.device.DrawQuads2(f.buffer.get(), 6, 0, 0), 0);

  const struct {
    const char* what;
    // The buffer is 672 bytes long: 8 bytes at offset 668 would end at 676, while the 4 bytes
    // written last end exactly at 672.
    std::int32_t count, offset;
  } writes[] = {{"past the end", 8, 24 * 28 - 4},
                {"negative offset", 4, -1},
                {"negative count", -1, 0},
                {"huge offset", 4, std::numeric_limits<std::int32_t>::max()}};
  for (const auto& w : writes) EXPECT_NE(f.buffer->Write(bytes, 0, w.count, w.offset), 0) << w.what;
  EXPECT_EQ(f.buffer->Write(bytes, 0, 4, 24 * 28 - 4), 0);

  const struct {
    const char* what;
    // 0x10000000 vertices of 64 bytes are 2 to the power 34, which becomes 0 in 32 bits, so the
    // size has to be checked before it is cut down.
    std::int32_t count, size;
  } buffers[] = {{"vertex under 28 bytes", 4, 27},
                 {"no vertices", 0, 28},
                 {"negative", -4, 28},
                 {"overflowing size", 0x10000000, 64}};
  for (const auto& b : buffers) {
    // A non-null start value shows that a refusal really writes null. It is never dereferenced.
    IVertexBuffer* one = reinterpret_cast<IVertexBuffer*>(1);
    IVertexBuffer2* two = reinterpret_cast<IVertexBuffer2*>(1);
    EXPECT_NE(f.device.CreateVertexBuffer(&one, b.count, b.size, 0, 0), 0) << b.what;
    EXPECT_NE(f.device.CreateVertexBuffer2(&two, b.count, b.size, 0, 0), 0) << b.what;
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(two, nullptr);
  }
  PyroGraphics::IDeviceObject* index = nullptr;
  // Index buffers are refused even with ordinary arguments.
  EXPECT_EQ(f.device.CreateIndexBuffer(&index, 4, 2, 0), -1);
}

TEST(ParticleDevice, DrawsNothingWithoutATexture) {
  Fixture f;
  f.device.SetTexture(0, nullptr);
  // A missing texture is not an error: the call succeeds and simply draws nothing.
  EXPECT_EQ(f.device.DrawQuads2(f.buffer.get(), 0, 2, 0), 0);
  EXPECT_TRUE(blitsOf(*f.graphic).empty());
}

TEST(ParticleDevice, TextureKeepsItsOwnPixelsAndReportsFailures) {
  testsupport::RecordingRendererScope renderer;
  CGraphics_Dalo device(nullptr, nullptr, 0);
  // On the heap, so that the pixels can be freed before the picture's copy is read.
  auto pixels = std::make_unique<std::vector<std::uint32_t>>(6, 0xAABBCCDDu);
  CBitmap* bitmap = nullptr;
  ASSERT_EQ(device.CreateBitmap(&bitmap, pixels->data(), 3, 2, 7), 0);
  EXPECT_EQ(bitmap->mFormat, 7);
  ITexture* texture = nullptr;
  ASSERT_EQ(device.CreateTexture(&texture, bitmap, 0), 0);
  std::unique_ptr<ITexture> owned(texture);
  RecordingGraphic* graphic = RecordingGraphic::live().back();
  EXPECT_EQ(static_cast<CTexture_Dalo*>(texture)->GetGraphic(), graphic);
  // The library frees its bitmap and pixels; the picture can still upload again.
  delete bitmap;
  pixels.reset();
  // keptPixels has to point at memory that outlives the bitmap, with all 3 x 2 pixels unchanged.
  ASSERT_NE(graphic->keptPixels, nullptr);
  EXPECT_EQ(std::vector<std::uint32_t>(graphic->keptPixels, graphic->keptPixels + 6),
            std::vector<std::uint32_t>(6, 0xAABBCCDDu));
  owned.reset();
  EXPECT_TRUE(RecordingGraphic::live().empty());  // the texture deletes its picture

  const std::uint32_t one = 0;
  const struct {
    const char* what;
    CBitmap bitmap;
    bool refuse;
  } cases[] = {{"no pixels", CBitmap(nullptr, 1, 1, 0), false},
               {"empty", CBitmap(&one, 0, 1, 0), false},
               {"too large", CBitmap(&one, 1, 100000, 0), false},
               {"refused upload", CBitmap(&one, 1, 1, 0), true}};
  for (const auto& c : cases) {
    // Only this case needs a picture that refuses; the recording factory is put back right after
    // the call.
    if (c.refuse) setRendererFactoryOverride(&makeRefusingGraphic, nullptr);
    ITexture* out = reinterpret_cast<ITexture*>(1);
    EXPECT_NE(device.CreateTexture(&out, &c.bitmap, 0), 0) << c.what;
    testsupport::useRecordingRenderer();
    EXPECT_EQ(out, nullptr) << c.what;
  }
  // A failed creation must not leave its picture behind.
  EXPECT_TRUE(RecordingGraphic::live().empty());
  EXPECT_NE(device.CreateTexture(nullptr, nullptr, 0), 0);
}

/*
 * Creates the particle library's resources and draws its quads by reading vertices straight out of
 * memory. A bitmap goes through CreateTexture to become a picture, SetTexture makes it current,
 * and DrawQuads combines it with a vertex buffer; DrawQuads2 unwraps its adaptor and takes the
 * same path. The current texture and blend mode are state kept between calls and are applied at
 * the next draw. Failures are reported as -1, and running out of memory while creating a resource
 * is turned into that code instead of an exception.
 */
#include "game/shell/particles/CGraphics_Dalo.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "engine/graphics/KBatch.h"
#include "engine/graphics/KGraphic.h"
#include "engine/window/KRendererFactory.h"
#include "game/shell/particles/CTexture_Dalo.h"
#include "game/shell/particles/CVertexBuffer2Adaptor.h"
#include "game/shell/particles/CVertexBuffer_Dalo.h"

namespace PyroParticles {
namespace {

constexpr std::int32_t kFailed = -1;
constexpr std::int32_t kAlphaModeBlend = 1;
constexpr std::int32_t kAlphaModeAdd = 4;
// Also bounds the pixel copy in CreateTexture: 4096 x 4096 pixels of 4 bytes are 64 MiB.
constexpr std::int32_t kLargestTextureSide = 4096;
constexpr std::int32_t kVerticesPerQuad = 4;
constexpr std::int32_t kBatchQuads = 256;  // one instance's particles at most
// Where the drawing reads a vertex: x, y, colour, u, v.
constexpr std::size_t kOffsetX = 0;
constexpr std::size_t kOffsetY = 4;
// Bytes 8 to 15 of a vertex are not read; the last read, v, ends at byte 28.
constexpr std::size_t kOffsetColor = 16;
constexpr std::size_t kOffsetU = 20;
constexpr std::size_t kOffsetV = 24;

// Copying the bytes avoids the alignment and aliasing rules that a pointer cast into the byte
// buffer would break.
template <class T>
T readAt(const std::uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof(T));
  return value;
}

}  // namespace

CGraphics_Dalo::CGraphics_Dalo(KWindow* window, CTexture_Dalo* texture, std::int32_t blendMode)
    : mTexture(texture), mWindow(window), mBlendMode(blendMode) {}

CGraphics_Dalo::~CGraphics_Dalo() = default;

std::int32_t CGraphics_Dalo::SetBlendState(std::int32_t source, std::int32_t destination) {
  mBlendMode = source == 4 && destination == 1 ? kAlphaModeAdd : kAlphaModeBlend;
  return 0;
}

std::int32_t CGraphics_Dalo::CreateVertexBuffer(PyroGraphics::IVertexBuffer** out,
                                                std::int32_t vertexCount, std::int32_t vertexSize,
                                                std::int32_t format, std::int32_t) {
  if (!out) return kFailed;
  *out = nullptr;
  // The byte size must fit in 32 signed bits. Dividing the limit avoids a product that could
  // itself overflow: at 28 bytes a vertex, at most 76695844 vertices pass.
  if (vertexCount <= 0 || vertexSize < PyroGraphics::kQuadVertexSize ||
      vertexCount > std::numeric_limits<std::int32_t>::max() / vertexSize)
    return kFailed;
  try {
    *out = new CVertexBuffer_Dalo(vertexCount, vertexSize, format);
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  return 0;
}

std::int32_t CGraphics_Dalo::CreateVertexBuffer2(PyroGraphics::IVertexBuffer2** out,
                                                 std::int32_t vertexCount, std::int32_t vertexSize,
                                                 std::int32_t format, std::int32_t flags) {
  if (!out) return kFailed;
  *out = nullptr;
  PyroGraphics::IVertexBuffer* inner = nullptr;
  if (const std::int32_t status =
          CreateVertexBuffer(&inner, vertexCount, vertexSize, format, flags);
      status != 0)
    return status;
  // The cast holds because CreateVertexBuffer makes no other type. Owning the buffer here frees it
  // if the adaptor cannot be allocated.
  std::unique_ptr<CVertexBuffer_Dalo> owned(static_cast<CVertexBuffer_Dalo*>(inner));
  try {
    *out = new PyroGraphics::CVertexBuffer2Adaptor(std::move(owned));
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  return 0;
}

std::int32_t CGraphics_Dalo::CreateIndexBuffer(PyroGraphics::IDeviceObject**, std::int32_t,
                                               std::int32_t, std::int32_t) {
  // Quads are drawn from four consecutive vertices, so no indices are needed; the output pointer
  // is left untouched.
  return kFailed;
}

std::int32_t CGraphics_Dalo::CreateTexture(PyroGraphics::ITexture** out,
                                           const PyroGraphics::CBitmap* bitmap, std::int32_t) {
  if (!out) return kFailed;
  *out = nullptr;
  if (!bitmap || !bitmap->mPixels || bitmap->mWidth <= 0 || bitmap->mHeight <= 0 ||
      bitmap->mWidth > kLargestTextureSide || bitmap->mHeight > kLargestTextureSide)
    return kFailed;
  try {
    const std::size_t count =
        static_cast<std::size_t>(bitmap->mWidth) * static_cast<std::size_t>(bitmap->mHeight);
    std::vector<std::uint32_t> pixels(count);
    // The source must hold width x height pixels of 4 bytes with no gaps between rows: 64 x 32
    // reads 8192 bytes. The bitmap's format is not consulted.
    std::memcpy(pixels.data(), bitmap->mPixels, count * sizeof(std::uint32_t));
    std::unique_ptr<KGraphic> graphic(createKGraphic());
    if (!graphic) return kFailed;
    // The pixels move into the texture before the picture is made, so the picture receives the
    // address of the copy that lives as long as it does. If making the picture fails, both are
    // freed here.
    auto texture = std::make_unique<CTexture_Dalo>(this, std::move(graphic), std::move(pixels));
    if (!texture->GetGraphic()->makePictureFromPixels(texture->GetPixels(), bitmap->mWidth,
                                                      bitmap->mHeight, true, true, 0, nullptr))
      return kFailed;
    *out = texture.release();
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
  return 0;
}

std::int32_t CGraphics_Dalo::CreateBitmap(PyroGraphics::CBitmap** out, const void* pixels,
                                          std::int32_t width, std::int32_t height,
                                          std::int32_t format) {
  if (!out) return kFailed;
  try {
    *out = new PyroGraphics::CBitmap(pixels, width, height, format);
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    return kFailed;
  }
  return 0;
}

std::int32_t CGraphics_Dalo::SetTexture(std::int32_t, PyroGraphics::ITexture* texture) {
  // A null or foreign texture leaves none current, and draws then do nothing. The pointer is not
  // owned: a current texture must stay alive until another is set or drawing ends.
  mTexture = dynamic_cast<CTexture_Dalo*>(texture);
  return 0;
}

KBatch* CGraphics_Dalo::QuadBatch() {
  // Creation is tried once; after a failure each draw uses blitQuad without asking the renderer
  // again.
  if (!mBatchTried) {
    mBatchTried = true;
    mBatch.reset(createKBatch());
    if (mBatch && !mBatch->allocateQuads(kBatchQuads)) mBatch.reset();
  }
  return mBatch.get();
}

// One batch per draw instead of one blitQuad per quad: the same picture (only edge pixels round
// apart) at well under half the cost of a level's particles (bench/particles.cpp). The batch takes
// the picture's blit colour at each addQuad.
std::int32_t CGraphics_Dalo::DrawQuads(PyroGraphics::IVertexBuffer* buffer, std::int32_t firstQuad,
                                       std::int32_t quadCount, std::int32_t) {
  // Checked before the buffer, so without a texture even an unusable buffer gives 0.
  KGraphic* graphic = mTexture ? mTexture->GetGraphic() : nullptr;
  if (!graphic) return 0;
  auto* vertices = dynamic_cast<CVertexBuffer_Dalo*>(buffer);
  if (!vertices || firstQuad < 0 || quadCount < 0) return kFailed;
  const auto quadBytes = static_cast<std::size_t>(kVerticesPerQuad) *
                         static_cast<std::size_t>(vertices->GetVertexSize());
  const std::size_t first = static_cast<std::size_t>(firstQuad);
  const std::size_t count = static_cast<std::size_t>(quadCount);
  // Counts whole quads: with 28-byte vertices a quad takes 112 bytes, so 1120 bytes hold 10. First
  // quad 8 with count 2 passes, count 3 fails.
  if (first + count > vertices->GetByteSize() / quadBytes) return kFailed;

  const std::size_t stride = static_cast<std::size_t>(vertices->GetVertexSize());
  const std::uint8_t* start =
      static_cast<const std::uint8_t*>(vertices->GetData()) + first * quadBytes;
  const float width = graphic->getWidth();
  const float height = graphic->getHeight();
  // SetBlendState records the mode in the device alone, so it is handed to the picture at each
  // draw.
  graphic->setAlphaMode(mBlendMode);
  KBatch* batch = QuadBatch();
  if (batch) batch->beginBatch(graphic);
  constexpr float kByteToUnit = 1.0f / 255.0f;
  for (std::size_t q = 0; q < count; ++q, start += quadBytes) {
    // The colour is packed as alpha, red, green, blue from the high byte down: 0x80FF0000 gives
    // red 1, green and blue 0, alpha 128 / 255. The other three vertices' colours are ignored.
    const auto color = readAt<std::uint32_t>(start + kOffsetColor);
    graphic->setBlitColor(static_cast<float>(color >> 16 & 0xFF) * kByteToUnit,
                          static_cast<float>(color >> 8 & 0xFF) * kByteToUnit,
                          static_cast<float>(color & 0xFF) * kByteToUnit,
                          static_cast<float>(color >> 24) * kByteToUnit);
    float s[8];
    float d[8];
    for (std::size_t k = 0; k < 4; ++k) {
      const std::uint8_t* v = start + k * stride;
      // Texture coordinates are fractions of the picture: u 0.5 on a width of 64 gives 32.
      // Positions pass through unchanged.
      s[k * 2] = readAt<float>(v + kOffsetU) * width;
      s[k * 2 + 1] = readAt<float>(v + kOffsetV) * height;
      d[k * 2] = readAt<float>(v + kOffsetX);
      d[k * 2 + 1] = readAt<float>(v + kOffsetY);
    }
    if (batch)
      batch->addQuad(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], d[0], d[1], d[2], d[3], d[4],
                     d[5], d[6], d[7]);
    else
      graphic->blitQuad(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], d[0], d[1], d[2], d[3],
                        d[4], d[5], d[6], d[7]);
  }
  // Nothing leaves the loop early, so a begun batch is ended here on every normal path; keep new
  // exits ahead of beginBatch.
  if (batch) batch->endBatch();
  return 0;
}

std::int32_t CGraphics_Dalo::DrawQuads2(PyroGraphics::IVertexBuffer2* buffer,
                                        std::int32_t firstQuad, std::int32_t quadCount,
                                        std::int32_t flags) {
  auto* adaptor = dynamic_cast<PyroGraphics::CVertexBuffer2Adaptor*>(buffer);
  // Matches DrawQuads: without a texture there is nothing to draw and that is a success; with one,
  // a null or foreign buffer fails.
  if (!adaptor) return mTexture ? kFailed : 0;
  return DrawQuads(adaptor->GetInner(), firstQuad, quadCount, flags);
}

}  // namespace PyroParticles

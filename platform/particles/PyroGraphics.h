// The drawing interfaces of the particle library: the program implements the device, and the
// library makes its textures, vertex buffers and bitmaps through it. Status results are 0 for
// success.
#pragma once

#include <cstdint>

namespace PyroParticles::PyroGraphics {

// Base of everything the device makes; a device may lose and restore its objects.
class IDeviceObject {
 public:
  virtual ~IDeviceObject() = default;
  virtual std::int32_t OnDeviceLost() = 0;
  virtual std::int32_t OnDeviceRestored() = 0;
};

class ITexture : public IDeviceObject {};

class IVertexBuffer : public IDeviceObject {
 public:
  virtual std::int32_t Lock() = 0;
  virtual std::int32_t Unlock() = 0;
  virtual void* GetData() = 0;
};

// A vertex buffer filled by copies rather than through a pointer.
class IVertexBuffer2 : public IDeviceObject {
 public:
  virtual std::int32_t Write(const void* source, std::int32_t flags, std::int32_t byteCount,
                             std::int32_t byteOffset) = 0;
};

// Pixels the library hands to the device for a texture; the pixel memory stays the library's.
class CBitmap {
 public:
  CBitmap(const void* pixels, std::int32_t width, std::int32_t height, std::int32_t format)
      : mPixels(pixels), mWidth(width), mHeight(height), mFormat(format) {}
  virtual ~CBitmap() = default;

  const void* mPixels;
  std::int32_t mWidth;
  std::int32_t mHeight;
  std::int32_t mFormat;
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual std::int32_t SetRenderState(std::int32_t state, std::int32_t value) = 0;
  // (4, 1) adds the source to the target; (1, 0) blends by the source's alpha.
  virtual std::int32_t SetBlendState(std::int32_t source, std::int32_t destination) = 0;
  virtual std::int32_t CreateVertexBuffer(IVertexBuffer** out, std::int32_t vertexCount,
                                          std::int32_t vertexSize, std::int32_t format,
                                          std::int32_t flags) = 0;
  virtual std::int32_t CreateVertexBuffer2(IVertexBuffer2** out, std::int32_t vertexCount,
                                           std::int32_t vertexSize, std::int32_t format,
                                           std::int32_t flags) = 0;
  virtual std::int32_t CreateIndexBuffer(IDeviceObject** out, std::int32_t indexCount,
                                         std::int32_t indexSize, std::int32_t flags) = 0;
  virtual std::int32_t CreateTexture(ITexture** out, const CBitmap* bitmap, std::int32_t flags) = 0;
  virtual std::int32_t CreateBitmap(CBitmap** out, const void* pixels, std::int32_t width,
                                    std::int32_t height, std::int32_t format) = 0;
  virtual std::int32_t SetTextureFilter(std::int32_t filter) = 0;
  virtual std::int32_t SetTexture(std::int32_t stage, ITexture* texture) = 0;
  // Quads of four vertices each, firstQuad counted in quads.
  virtual std::int32_t DrawQuads(IVertexBuffer* buffer, std::int32_t firstQuad,
                                 std::int32_t quadCount, std::int32_t flags) = 0;
  virtual std::int32_t DrawQuads2(IVertexBuffer2* buffer, std::int32_t firstQuad,
                                  std::int32_t quadCount, std::int32_t flags) = 0;
  virtual std::int32_t EndScene() = 0;
};

// The vertex the library writes: position, two unused floats, colour 0xAARRGGBB, texture u, v.
struct QuadVertex {
  float x;
  float y;
  float z;
  float rhw;
  std::uint32_t color;
  float u;
  float v;
};
static_assert(sizeof(QuadVertex) == 28);

constexpr std::int32_t kQuadVertexSize = 28;
constexpr std::int32_t kQuadVertexFormat = 0x144;  // position, colour, one texture coordinate
constexpr std::int32_t kBlendAdditive[2] = {4, 1};
constexpr std::int32_t kBlendAlpha[2] = {1, 0};

}  // namespace PyroParticles::PyroGraphics

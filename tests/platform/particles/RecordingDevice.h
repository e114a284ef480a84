// A particle device that keeps what the library asks of it: the bitmaps and textures it made, the
// bytes written to its vertex buffers and every draw with the state it was drawn in.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/particles/PyroGraphics.h"

namespace particletest {

using namespace PyroParticles::PyroGraphics;

// Holds its own copy of the picture, four bytes per pixel with no row padding, so a test can read
// it whatever happens to the source bitmap.
class RecordedTexture : public ITexture {
 public:
  std::int32_t OnDeviceLost() override { return 0; }
  std::int32_t OnDeviceRestored() override { return 0; }
  std::vector<std::uint8_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class RecordedBuffer : public IVertexBuffer2 {
 public:
  explicit RecordedBuffer(std::size_t size) : bytes(size) {}
  std::int32_t OnDeviceLost() override { return 0; }
  std::int32_t OnDeviceRestored() override { return 0; }
  std::int32_t Write(const void* source, std::int32_t, std::int32_t count,
                     std::int32_t offset) override {
    // A range must lie wholly inside the buffer, or nothing is written. With 112 bytes, one quad
    // of four 28-byte vertices, offset 84 and count 28 end exactly at 112 and pass; offset 85
    // gives -1.
    if (count < 0 || offset < 0 || static_cast<std::size_t>(offset + count) > bytes.size())
      return -1;
    std::memcpy(bytes.data() + offset, source, static_cast<std::size_t>(count));
    return 0;
  }
  std::vector<std::uint8_t> bytes;
};

// A snapshot taken at draw time, since the texture, blend state and buffer bytes may all change
// before a test looks at them.
struct Draw {
  ITexture* texture;
  std::int32_t blend[2];
  std::int32_t firstQuad;
  std::int32_t quadCount;
  std::vector<QuadVertex> vertices;  // the quads drawn
};

class RecordingDevice : public IDevice {
 public:
  std::int32_t SetRenderState(std::int32_t, std::int32_t) override { return 0; }
  std::int32_t SetBlendState(std::int32_t a, std::int32_t b) override {
    blend[0] = a;
    blend[1] = b;
    return 0;
  }
  // Fails, as do CreateIndexBuffer and DrawQuads, so drawing gets through only by way of
  // CreateVertexBuffer2 and DrawQuads2.
  std::int32_t CreateVertexBuffer(IVertexBuffer**, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) override {
    return -1;
  }
  // The count is in vertices and the size in bytes for each, so 400 vertices of 28 bytes make an
  // 11,200-byte buffer. The caller owns it; the device keeps only the tally and the last vertex
  // size.
  std::int32_t CreateVertexBuffer2(IVertexBuffer2** out, std::int32_t count, std::int32_t size,
                                   std::int32_t, std::int32_t) override {
    ++buffersMade;
    vertexSize = size;
    *out = new RecordedBuffer(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
    return 0;
  }
  std::int32_t CreateIndexBuffer(IDeviceObject**, std::int32_t, std::int32_t,
                                 std::int32_t) override {
    return -1;
  }
  std::int32_t CreateTexture(ITexture** out, const CBitmap* bitmap, std::int32_t) override {
    // Refusal leaves the out pointer untouched and records nothing, which lets a test see how the
    // caller copes with a failing device.
    if (refuseTextures) return -1;
    auto* t = new RecordedTexture;
    const auto* p = static_cast<const std::uint8_t*>(bitmap->mPixels);
    t->pixels.assign(p, p + static_cast<std::size_t>(bitmap->mWidth) * bitmap->mHeight * 4);
    t->width = bitmap->mWidth;
    t->height = bitmap->mHeight;
    textures.push_back(t);
    *out = t;
    return 0;
  }
  std::int32_t CreateBitmap(CBitmap** out, const void* pixels, std::int32_t width,
                            std::int32_t height, std::int32_t format) override {
    ++bitmapsMade;
    *out = new CBitmap(pixels, width, height, format);
    return 0;
  }
  std::int32_t SetTextureFilter(std::int32_t) override { return 0; }
  std::int32_t SetTexture(std::int32_t, ITexture* t) override {
    texture = t;
    return 0;
  }
  std::int32_t DrawQuads(IVertexBuffer*, std::int32_t, std::int32_t, std::int32_t) override {
    return -1;
  }
  std::int32_t DrawQuads2(IVertexBuffer2* buffer, std::int32_t first, std::int32_t count,
                          std::int32_t) override {
    // The cast holds because CreateVertexBuffer2 makes nothing but RecordedBuffer objects.
    auto* b = static_cast<RecordedBuffer*>(buffer);
    Draw d{texture, {blend[0], blend[1]}, first, count, {}};
    d.vertices.resize(static_cast<std::size_t>(count) * 4);
    // A quad is four vertices of 28 bytes, so first = 2 starts reading at byte 224. The length
    // uses sizeof(QuadVertex), which must stay 28 for the two to agree.
    std::memcpy(d.vertices.data(), b->bytes.data() + static_cast<std::size_t>(first) * 4 * 28,
                d.vertices.size() * sizeof(QuadVertex));
    draws.push_back(std::move(d));
    return 0;
  }
  std::int32_t EndScene() override { return 0; }

  std::int32_t blend[2] = {0, 0};
  ITexture* texture = nullptr;
  int buffersMade = 0;
  int bitmapsMade = 0;
  std::int32_t vertexSize = 0;
  bool refuseTextures = false;
  std::vector<RecordedTexture*> textures;  // owned by the library's file
  std::vector<Draw> draws;
};

}  // namespace particletest

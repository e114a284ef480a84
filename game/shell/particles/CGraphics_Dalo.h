// The particle library's drawing device on the engine: textures become engine pictures, vertex
// buffers are plain memory, and each quad is drawn with the picture tinted by its first vertex's
// colour, through one quad batch per draw (one blitQuad per quad when no batch can be made).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/particles/PyroGraphics.h"

class KBatch;
class KWindow;

namespace PyroParticles {

class CTexture_Dalo;

class CGraphics_Dalo : public PyroGraphics::IDevice {
 public:
  CGraphics_Dalo(KWindow* window, CTexture_Dalo* texture, std::int32_t blendMode);
  ~CGraphics_Dalo() override;
  CGraphics_Dalo(const CGraphics_Dalo&) = delete;
  CGraphics_Dalo& operator=(const CGraphics_Dalo&) = delete;

  std::int32_t SetRenderState(std::int32_t, std::int32_t) override { return 0; }
  // (4, 1) selects additive drawing (alpha mode 4); anything else alpha blending (1).
  std::int32_t SetBlendState(std::int32_t source, std::int32_t destination) override;
  std::int32_t CreateVertexBuffer(PyroGraphics::IVertexBuffer** out, std::int32_t vertexCount,
                                  std::int32_t vertexSize, std::int32_t format,
                                  std::int32_t flags) override;
  std::int32_t CreateVertexBuffer2(PyroGraphics::IVertexBuffer2** out, std::int32_t vertexCount,
                                   std::int32_t vertexSize, std::int32_t format,
                                   std::int32_t flags) override;
  std::int32_t CreateIndexBuffer(PyroGraphics::IDeviceObject**, std::int32_t, std::int32_t,
                                 std::int32_t) override;
  std::int32_t CreateTexture(PyroGraphics::ITexture** out, const PyroGraphics::CBitmap* bitmap,
                             std::int32_t flags) override;
  std::int32_t CreateBitmap(PyroGraphics::CBitmap** out, const void* pixels, std::int32_t width,
                            std::int32_t height, std::int32_t format) override;
  std::int32_t SetTextureFilter(std::int32_t) override { return 0; }
  std::int32_t SetTexture(std::int32_t stage, PyroGraphics::ITexture* texture) override;
  std::int32_t DrawQuads(PyroGraphics::IVertexBuffer* buffer, std::int32_t firstQuad,
                         std::int32_t quadCount, std::int32_t flags) override;
  std::int32_t DrawQuads2(PyroGraphics::IVertexBuffer2* buffer, std::int32_t firstQuad,
                          std::int32_t quadCount, std::int32_t flags) override;
  std::int32_t EndScene() override { return 0; }

  std::int32_t GetBlendMode() const { return mBlendMode; }
  KWindow* GetWindow() const { return mWindow; }

 private:
  // The batch the quads go through, made on first use; none when the renderer makes none.
  KBatch* QuadBatch();

  CTexture_Dalo* mTexture;
  KWindow* mWindow;
  std::int32_t mBlendMode;
  std::unique_ptr<KBatch> mBatch;
  bool mBatchTried = false;
};

}  // namespace PyroParticles

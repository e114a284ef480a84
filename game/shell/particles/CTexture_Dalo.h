// A texture of the particle library held in an engine picture, with its own copy of the pixels
// (the picture keeps a pointer to them to upload them again).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/KGraphic.h"
#include "platform/particles/PyroGraphics.h"

namespace PyroParticles {

class CGraphics_Dalo;

class CTexture_Dalo : public PyroGraphics::ITexture {
 public:
  CTexture_Dalo(CGraphics_Dalo* device, std::unique_ptr<KGraphic> graphic,
                std::vector<std::uint32_t> pixels);
  ~CTexture_Dalo() override;

  std::int32_t OnDeviceLost() override { return 0; }
  std::int32_t OnDeviceRestored() override { return 0; }

  KGraphic* GetGraphic() const { return mGraphic.get(); }
  const std::uint32_t* GetPixels() const { return mPixels.data(); }

 private:
  CGraphics_Dalo* mDevice;
  std::vector<std::uint32_t> mPixels;  // declared first: the picture goes before its pixels
  std::unique_ptr<KGraphic> mGraphic;
};

}  // namespace PyroParticles

// The particle library object: the device it draws through and the loading of effects files.
#pragma once

#include "platform/particles/PyroParticles.h"

namespace PyroParticles {

class PyroLibrary final : public IPyroParticleLibrary {
 public:
  PyroLibrary() = default;
  ~PyroLibrary() = default;

  std::int32_t AttachDevice(PyroGraphics::IDevice* device) override;
  IPyroFile* LoadEffects(const char* path) override;
  std::int32_t Shutdown() override;

 private:
  PyroGraphics::IDevice* mDevice = nullptr;
};

}  // namespace PyroParticles

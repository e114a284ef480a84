// A loaded effects file: its emitters by index, the sprite textures made through the device, and
// the counter that seeds each new instance.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/particles/PyroEffectReader.h"
#include "platform/particles/PyroEmitter.h"
#include "platform/particles/PyroParticles.h"

namespace PyroParticles {

class PyroFile final : public IPyroFile {
 public:
  // The device may be none: the file then makes instances that draw nothing.
  PyroFile(PyroGraphics::IDevice* device, const PyroEffects& effects);
  ~PyroFile();
  PyroFile(const PyroFile&) = delete;
  PyroFile& operator=(const PyroFile&) = delete;

  std::int32_t CreateResources() override;
  IPyroEmitter* GetEmitter(std::int32_t index) override;
  IPyroEmitterInstance* CreateInstance(std::int32_t source) override;
  std::int32_t ReleaseResources() override;
  void Destroy(std::int32_t freeMemory) override;

  PyroGraphics::IDevice* device() const { return mDevice; }
  // None before CreateResources, after ReleaseResources, or when the device refused it.
  PyroGraphics::ITexture* texture(PyroSprite sprite) const;

 private:
  static constexpr std::size_t kSpriteCount = static_cast<std::size_t>(PyroSprite::Count);

  PyroGraphics::IDevice* mDevice;
  std::array<std::unique_ptr<PyroEmitter>, kMaxEmitterIndex + 1> mEmitters;
  std::array<std::unique_ptr<PyroGraphics::ITexture>, kSpriteCount> mTextures;
  std::uint32_t mInstancesMade = 0;
};

}  // namespace PyroParticles

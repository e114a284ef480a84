/*
 * Holds the emitters of one effects file by index and hands out playing instances of them.
 * CreateResources makes the sprite textures through the device; instances fetch the device and
 * their texture from here at each draw, so they draw nothing while the textures are missing and
 * pick them up once they exist.
 */
#include "platform/particles/PyroFile.h"

#include <vector>

#include "platform/particles/PyroEmitterInstance.h"
#include "platform/particles/PyroSprites.h"

namespace PyroParticles {
namespace {
constexpr std::int32_t kBitmapFormatRgba = 0;
constexpr std::int32_t kStatusFailed = -1;
}  // namespace

PyroFile::PyroFile(PyroGraphics::IDevice* device, const PyroEffects& effects) : mDevice(device) {
  for (const PyroEmitterDef& def : effects.emitters) {
    if (def.index >= 0 && def.index <= kMaxEmitterIndex)
      mEmitters[static_cast<std::size_t>(def.index)] = std::make_unique<PyroEmitter>(def);
  }
}

PyroFile::~PyroFile() = default;

std::int32_t PyroFile::CreateResources() {
  if (!mDevice) return kStatusFailed;
  std::int32_t status = 0;
  for (std::size_t i = 0; i < kSpriteCount; ++i) {
    // Existing textures are kept, so calling again after a failure retries only the missing ones;
    // one failed sprite does not stop the others.
    if (mTextures[i]) continue;
    // The device copies what it needs: the pixels and the bitmap go once the texture exists.
    const std::vector<std::uint8_t> pixels = makeSpritePixels(static_cast<PyroSprite>(i));
    PyroGraphics::CBitmap* bitmap = nullptr;
    if (mDevice->CreateBitmap(&bitmap, pixels.data(), kSpriteSize, kSpriteSize,
                              kBitmapFormatRgba) != 0 ||
        !bitmap) {
      status = kStatusFailed;
      continue;
    }
    const std::unique_ptr<PyroGraphics::CBitmap> owned(bitmap);
    PyroGraphics::ITexture* texture = nullptr;
    if (mDevice->CreateTexture(&texture, bitmap, 0) != 0 || !texture) {
      status = kStatusFailed;
      continue;
    }
    mTextures[i].reset(texture);
  }
  return status;
}

IPyroEmitter* PyroFile::GetEmitter(std::int32_t index) {
  if (index < 0 || index > kMaxEmitterIndex) return nullptr;
  return mEmitters[static_cast<std::size_t>(index)].get();
}

IPyroEmitterInstance* PyroFile::CreateInstance(std::int32_t source) {
  if (source < 0 || source > kMaxEmitterIndex) return nullptr;
  const PyroEmitter* emitter = mEmitters[static_cast<std::size_t>(source)].get();
  if (!emitter) return nullptr;
  // The source goes into the upper 32 bits and the counter into the lower, so source 3 with
  // counter 5 gives 0x0000000300000005, and successive instances of one emitter get different
  // seeds.
  const std::uint64_t seed =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(source)) << 32 | mInstancesMade++;
  // The file keeps no pointer to the instance; the caller ends it with Destroy.
  return new PyroEmitterInstance(*this, emitter->def(), seed);
}

std::int32_t PyroFile::ReleaseResources() {
  for (auto& texture : mTextures) texture.reset();
  return 0;
}

void PyroFile::Destroy(std::int32_t) { delete this; }

PyroGraphics::ITexture* PyroFile::texture(PyroSprite sprite) const {
  const auto i = static_cast<std::size_t>(sprite);
  return i < kSpriteCount ? mTextures[i].get() : nullptr;
}

}  // namespace PyroParticles

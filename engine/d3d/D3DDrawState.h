// The device states a picture draw needs, sent through the pictures' drawing-state cache
// (D3DModule): stage 0's texture with its filter and addressing, blending and its factors, and the
// world transform. Each state is sent only when it differs from what the cache holds. Shared by
// the pictures, the batches and the window's solid rectangles.
#pragma once

#include <cstdint>

#include "engine/d3d/D3DModule.h"

namespace d3ddraw {

// What the state operations read of a picture: one of its textures and its drawing settings.
template <class Traits>
struct PictureState {
  typename Traits::Texture* texture = nullptr;
  float textureWidth = 1.0f;
  float textureHeight = 1.0f;
  DWORD filter = 0;
  DWORD address = 0;
  DWORD srcBlend = 0;
  DWORD dstBlend = 0;
};

template <class Traits>
void unbindTexture(typename Traits::Device* device) {
  using Module = D3DModule<Traits>;
  if (!Module::boundTexture) return;
  device->SetTexture(0, nullptr);
  Module::boundTexture = nullptr;
  Module::boundTextureWidth = Module::boundTextureHeight = 1.0f;
}

template <class Traits>
void bindTexture(typename Traits::Device* device, const PictureState<Traits>& picture) {
  using Module = D3DModule<Traits>;
  if (picture.texture != Module::boundTexture) {
    device->SetTexture(0, picture.texture);
    Module::boundTexture = picture.texture;
    Module::boundTextureWidth = picture.textureWidth;
    Module::boundTextureHeight = picture.textureHeight;
  }
  if (Module::cachedFilter != static_cast<std::int32_t>(picture.filter)) {
    Traits::setStageFilter(device, 0, picture.filter, true);
    Module::cachedFilter = static_cast<std::int32_t>(picture.filter);
  }
  if (Module::cachedAddressMode != static_cast<std::int32_t>(picture.address)) {
    Traits::setStageAddress(device, 0, picture.address);
    Module::cachedAddressMode = static_cast<std::int32_t>(picture.address);
  }
}

template <class Traits>
void setBlending(typename Traits::Device* device, bool on) {
  using Module = D3DModule<Traits>;
  if (Module::alphaBlendOn == on) return;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? TRUE : FALSE);
  Module::alphaBlendOn = on;
}

template <class Traits>
void setBlendFactors(typename Traits::Device* device, DWORD source, DWORD destination) {
  using Module = D3DModule<Traits>;
  if (Module::cachedSrcBlend == static_cast<std::int32_t>(source) &&
      Module::cachedDstBlend == static_cast<std::int32_t>(destination))
    return;
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
  Module::cachedSrcBlend = static_cast<std::int32_t>(source);
  Module::cachedDstBlend = static_cast<std::int32_t>(destination);
}

// Points, lines and fills: no texture, blending with the picture's factors.
template <class Traits>
void applyUntexturedState(const PictureState<Traits>& picture) {
  typename Traits::Device* device = D3DModule<Traits>::pictureDevice;
  if (!device) return;
  unbindTexture<Traits>(device);
  setBlending<Traits>(device, true);
  setBlendFactors<Traits>(device, picture.srcBlend, picture.dstBlend);
}

template <class Traits>
void applyOpaqueTextureState(const PictureState<Traits>& picture) {
  typename Traits::Device* device = D3DModule<Traits>::pictureDevice;
  if (!device) return;
  bindTexture<Traits>(device, picture);
  setBlending<Traits>(device, false);
}

template <class Traits>
void applyBlendedTextureState(const PictureState<Traits>& picture) {
  typename Traits::Device* device = D3DModule<Traits>::pictureDevice;
  if (!device) return;
  bindTexture<Traits>(device, picture);
  setBlending<Traits>(device, true);
  setBlendFactors<Traits>(device, picture.srcBlend, picture.dstBlend);
}

template <class Traits>
void applyTextureState(const PictureState<Traits>& picture, bool blended) {
  if (blended)
    applyBlendedTextureState(picture);
  else
    applyOpaqueTextureState(picture);
}

// The world transform back to the identity when a transforming draw left its own.
template <class Traits>
void resetWorld() {
  using Module = D3DModule<Traits>;
  if (!Module::worldMatrixDirty || !Module::pictureDevice) return;
  Module::pictureDevice->SetTransform(D3DTS_WORLD, &Module::identityWorldMatrix);
  Module::worldMatrixDirty = false;
}

// A transforming draw's own world transform; the next plain draw resets it.
template <class Traits>
void setWorld(const D3DMATRIX& world) {
  using Module = D3DModule<Traits>;
  if (!Module::pictureDevice) return;
  Module::pictureDevice->SetTransform(D3DTS_WORLD, &world);
  Module::worldMatrixDirty = true;
}

}  // namespace d3ddraw

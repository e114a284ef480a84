// The process-wide state of one Direct3D renderer, shared by its window, pictures and batches.
// Each runtime's traits type gives a set of its own (D3DModule<Direct3D9Traits> and
// D3DModule<Direct3D8Traits> never mix). One game window exists at a time; main thread only.
#pragma once

#include <cstdint>

#include "platform/d3d/D3DCommon.h"

template <class Traits>
class KWindowD3DBase;
template <class Traits>
class KGraphicD3DBase;

inline constexpr D3DMATRIX kD3DIdentityMatrix = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

template <class Traits>
struct D3DModule {
  using Window = KWindowD3DBase<Traits>;
  using Device = typename Traits::Device;
  using Texture = typename Traits::Texture;

  // The window: the one whose device the window-level operations use, the present parameters of
  // its device, the desktop format it was made on and the display-change block.
  static inline Window* currentWindow = nullptr;
  static inline typename Traits::PresentParameters presentParameters{};
  static inline D3DFORMAT desktopFormat = D3DFMT_UNKNOWN;
  static inline bool displayChangeBlock = false;
  // The centring on the game's middle followed by the world view, without the final move that
  // fits the drawing target to the viewport.
  static inline D3DMATRIX worldViewMatrix = kD3DIdentityMatrix;

  // The pictures' window and device (bindDeviceState), and the batches'.
  static inline Window* pictureWindow = nullptr;
  static inline Device* pictureDevice = nullptr;
  static inline Window* batchWindow = nullptr;
  static inline Device* batchDevice = nullptr;

  // The pictures' render targets: the device's back buffer and depth surface, each held from
  // bindDeviceState until the device objects are released, and the open targets, the one drawn
  // into first and then those it interrupted.
  static constexpr int kTargetStackSize = 4;
  static inline typename Traits::Surface* backBufferSurface = nullptr;
  static inline typename Traits::Surface* backBufferDepthSurface = nullptr;
  static inline KGraphicD3DBase<Traits>* renderTargetStack[kTargetStackSize] = {};

  // What was last set on the device for the pictures: stage 0's texture and its size, filter,
  // address mode, blending and blend factors (-1: not set), and whether the world transform
  // differs from the identity.
  static inline Texture* boundTexture = nullptr;
  static inline float boundTextureWidth = 1.0f;
  static inline float boundTextureHeight = 1.0f;
  static inline std::int32_t cachedFilter = -1;
  static inline std::int32_t cachedSrcBlend = -1;
  static inline std::int32_t cachedDstBlend = -1;
  static inline std::int32_t cachedAddressMode = -1;
  static inline bool alphaBlendOn = false;
  static inline bool worldMatrixDirty = false;
  static inline D3DMATRIX identityWorldMatrix = kD3DIdentityMatrix;

  // From game pixels to back-buffer pixels, for the batches' pre-transformed vertices: the
  // window's aspect correction on the back buffer, none inside a render target.
  static inline bool screenTransformOn = false;
  static inline float screenScale = 1.0f;
  static inline float screenOffsetX = 0.0f;
  static inline float screenOffsetY = 0.0f;

  // Forgets what was set: the next draw sets everything again.
  static void forgetDrawState() {
    boundTexture = nullptr;
    boundTextureWidth = boundTextureHeight = 1.0f;
    cachedFilter = cachedSrcBlend = cachedDstBlend = cachedAddressMode = -1;
    alphaBlendOn = false;
    worldMatrixDirty = false;
  }

  // The window is going: nothing may reach its device any more.
  static void forgetWindow(const Window* window) {
    if (currentWindow == window) currentWindow = nullptr;
    if (pictureWindow == window) {
      pictureWindow = nullptr;
      pictureDevice = nullptr;
    }
    if (batchWindow == window) {
      batchWindow = nullptr;
      batchDevice = nullptr;
    }
    forgetDrawState();
  }
};

// KWindowD3DBase: the world view, the clip rectangle and 3-D mode.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/d3d/D3DFillWindowRect.h"
#include "engine/d3d/D3DMatrices.h"
#include "engine/d3d/KWindowD3DBase.h"
#include "engine/graphics/KMatrix.h"
#include "engine/window/KLight.h"

namespace d3dview {

// Half a window size as the game's pixel grid halves it: rounded toward zero.
inline float half(std::int32_t size) { return static_cast<float>(size / 2); }

inline D3DMATRIX d3dMatrixOf(const KMatrix& matrix) {
  D3DMATRIX out;
  std::memcpy(&out, matrix.m, sizeof out);
  return out;
}

inline constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// Sets the viewport (depth 0 to 1), ending an open scene around the change.
template <class Traits>
void applyViewport(typename Traits::Device* device, bool sceneOpen, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height) {
  const typename Traits::Viewport viewport = {static_cast<DWORD>(x),
                                              static_cast<DWORD>(y),
                                              static_cast<DWORD>(width),
                                              static_cast<DWORD>(height),
                                              0.0f,
                                              1.0f};
  if (sceneOpen) device->EndScene();
  device->SetViewport(&viewport);
  if (sceneOpen) device->BeginScene();
}

// The window's material: white but for the diffuse colour, no emission.
template <class Traits>
void applyMaterial(typename Traits::Device* device, float red, float green, float blue,
                   float alpha) {
  typename Traits::Material material{};
  material.Diffuse = {red, green, blue, alpha};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
}

}  // namespace d3dview

template <class Traits>
void KWindowD3DBase<Traits>::restoreViewport() {
  if (!mDevice) return;
  if (mRenderingToTarget)
    d3dview::applyViewport<Traits>(mDevice, mSceneOpen, 0, 0, mTargetWidth, mTargetHeight);
  else
    d3dview::applyViewport<Traits>(mDevice, mSceneOpen, mOffsetX, mOffsetY, mWindowWidth,
                                   mWindowHeight);
}

template <class Traits>
void KWindowD3DBase<Traits>::setNormalViewAndProjection() {
  if (!mDevice) return;
  using d3dview::half;
  D3DMATRIX projection, fit, view;
  matOrtho(&projection, static_cast<float>(mTargetWidth), static_cast<float>(mTargetHeight), 0.0f,
           1.0f);
  if (!mRenderingToTarget && mWindowWidth > 0 && mWindowHeight > 0)
    matFitHalfPixel(&projection,
                    static_cast<float>(mTargetWidth) / static_cast<float>(mWindowWidth),
                    static_cast<float>(mTargetHeight) / static_cast<float>(mWindowHeight));
  matTranslation(&fit, half(mGameWidth) - half(mTargetWidth),
                 half(mTargetHeight) - half(mGameHeight), 0.0f);
  matMultiply(&view, &Module::worldViewMatrix, &fit);
  mDevice->SetTransform(D3DTS_PROJECTION, &projection);
  mDevice->SetTransform(D3DTS_VIEW, &view);
}

template <class Traits>
void KWindowD3DBase<Traits>::setWorldView(float x, float y, float angle, float scale, bool clear) {
  if (!mDevice) return;
  if (mClipEnabled) {
    restoreViewport();
    mClipEnabled = false;
  }

  // Centred on the game's middle, turned, zoomed about it, then moved (y upward).
  D3DMATRIX step;
  D3DMATRIX& worldView = Module::worldViewMatrix;
  matTranslation(&worldView, -d3dview::half(mGameWidth), d3dview::half(mGameHeight), 0.0f);
  matRotationZ(&step, angle * d3dview::kDegreesToRadians);
  matMultiply(&worldView, &worldView, &step);
  matScaling(&step, scale, scale, 1.0f);
  matMultiply(&worldView, &worldView, &step);
  matTranslation(&step, x, y, 0.0f);
  matMultiply(&worldView, &worldView, &step);

  setNormalViewAndProjection();
  mDevice->SetTransform(D3DTS_WORLD, &kD3DIdentityMatrix);
  if (clear) mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, mClearColorValue, 1.0f, 0);
}

template <class Traits>
void KWindowD3DBase<Traits>::setWorldMatrix(const KMatrix* matrix) {
  if (!mDevice || !matrix) return;
  using d3dview::half;
  // The caller's matrix works on the drawing space before the centring.
  const D3DMATRIX caller = d3dview::d3dMatrixOf(*matrix);
  D3DMATRIX step;
  D3DMATRIX& worldView = Module::worldViewMatrix;
  matTranslation(&step, -half(mGameWidth), half(mGameHeight), 0.0f);
  matMultiply(&worldView, &caller, &step);

  D3DMATRIX view = worldView;
  if (mClipEnabled) {
    // Keeps the open clip rectangle's mapping.
    const float* clip = mClipRect;
    matTranslation(&step, (static_cast<float>(mTargetWidth) - clip[2]) * 0.5f - clip[0] * 0.5f,
                   clip[1] * 0.5f - (static_cast<float>(mTargetHeight) - clip[3]) * 0.5f, 0.0f);
    matMultiply(&view, &view, &step);
  }
  matTranslation(&step, half(mGameWidth) - half(mTargetWidth),
                 half(mTargetHeight) - half(mGameHeight), 0.0f);
  matMultiply(&view, &view, &step);
  mDevice->SetTransform(D3DTS_VIEW, &view);
}

template <class Traits>
void KWindowD3DBase<Traits>::setClipRect(bool enable, float x1, float y1, float x2, float y2) {
  if (!mDevice || mDeviceLost) return;
  if (!enable) {
    if (mClipEnabled) {
      restoreViewport();
      setNormalViewAndProjection();
    }
    mClipEnabled = false;
    return;
  }
  if (mTargetWidth <= 0 || mTargetHeight <= 0) return;

  const float targetWidth = static_cast<float>(mTargetWidth);
  const float targetHeight = static_cast<float>(mTargetHeight);
  x1 = std::max(x1, 0.0f);
  y1 = std::max(y1, 0.0f);
  x1 = std::min(x1, targetWidth);
  y1 = std::min(y1, targetHeight);
  x2 = std::max(x2, 0.0f);
  y2 = std::max(y2, 0.0f);
  x2 = std::min(x2, targetWidth);
  y2 = std::min(y2, targetHeight);

  auto left = static_cast<std::int32_t>(x1);
  auto top = static_cast<std::int32_t>(y1);
  auto right = static_cast<std::int32_t>(x2);
  auto bottom = static_cast<std::int32_t>(y2);
  if (!mRenderingToTarget) {
    // Into the game picture on the back buffer.
    left = mWindowWidth * left / mTargetWidth + mOffsetX;
    right = mWindowWidth * right / mTargetWidth + mOffsetX;
    top = mWindowHeight * top / mTargetHeight + mOffsetY;
    bottom = mWindowHeight * bottom / mTargetHeight + mOffsetY;
  }
  d3dview::applyViewport<Traits>(mDevice, mSceneOpen, left, top, right - left, bottom - top);

  mClipRect[0] = x1;
  mClipRect[1] = y1;
  mClipRect[2] = x2;
  mClipRect[3] = y2;

  // The clip rectangle fills the viewport: its top-left corner moves to the viewport's.
  const float width = x2 - x1;
  const float height = y2 - y1;
  D3DMATRIX projection, step, view;
  matOrtho(&projection, width, height, 0.0f, 1.0f);
  if (!mRenderingToTarget && right > left && bottom > top)
    matFitHalfPixel(&projection, width / static_cast<float>(right - left),
                    height / static_cast<float>(bottom - top));
  matTranslation(&step, -x1, y1, 0.0f);
  matMultiply(&view, &Module::worldViewMatrix, &step);
  matTranslation(&step, d3dview::half(mGameWidth) - width * 0.5f,
                 height * 0.5f - d3dview::half(mGameHeight), 0.0f);
  matMultiply(&view, &view, &step);
  mDevice->SetTransform(D3DTS_PROJECTION, &projection);
  mDevice->SetTransform(D3DTS_VIEW, &view);
  mClipEnabled = true;
}

template <class Traits>
void KWindowD3DBase<Traits>::begin3D(bool depthWrite, std::int32_t cullMode, bool clearDepth) {
  if (!mDevice) return;
  D3DCULL cull = D3DCULL_NONE;
  if (cullMode == 1) cull = D3DCULL_CW;
  if (cullMode == 2) cull = D3DCULL_CCW;
  mDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  mDevice->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite ? TRUE : FALSE);
  mDevice->SetRenderState(D3DRS_CULLMODE, cull);
  if (clearDepth) mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

template <class Traits>
void KWindowD3DBase<Traits>::setMatrix(const KMatrix* matrix, std::int32_t which) {
  if (!mDevice || !matrix) return;
  if (which == 0) {
    // Moved by half a pixel, so that pixel centres fall on whole coordinates.
    KMatrix shift, projection;
    shift.setTranslation(-0.5f, 0.5f, 0.0f);
    shift.multiply(&projection, matrix);
    const D3DMATRIX values = d3dview::d3dMatrixOf(projection);
    mDevice->SetTransform(D3DTS_PROJECTION, &values);
  } else if (which == 1 || which == 2) {
    const D3DMATRIX values = d3dview::d3dMatrixOf(*matrix);
    mDevice->SetTransform(which == 1 ? D3DTS_VIEW : D3DTS_WORLD, &values);
  }
}

template <class Traits>
void KWindowD3DBase<Traits>::setAmbientLight(float red, float green, float blue, float alpha) {
  if (!mDevice) return;
  mDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  mDevice->SetRenderState(D3DRS_AMBIENT, d3dColour(red, green, blue, alpha));
  d3dview::applyMaterial<Traits>(mDevice, 1.0f, 1.0f, 1.0f, 1.0f);
}

template <class Traits>
void KWindowD3DBase<Traits>::setMaterial(float red, float green, float blue, float alpha) {
  if (!mDevice) return;
  d3dview::applyMaterial<Traits>(mDevice, red, green, blue, alpha);
}

template <class Traits>
void KWindowD3DBase<Traits>::setLight(std::int32_t number, const KLight* light) {
  constexpr std::uint32_t kLightCount = 8;
  if (!mDevice || static_cast<std::uint32_t>(number) >= kLightCount) return;
  const auto index = static_cast<DWORD>(number);
  if (!light) {
    mDevice->LightEnable(index, FALSE);
    return;
  }
  typename Traits::Light values{};
  values.Type = light->type == K_LIGHT_DIRECTIONAL ? D3DLIGHT_DIRECTIONAL : D3DLIGHT_POINT;
  values.Diffuse = {light->red, light->green, light->blue, light->alpha};
  values.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  values.Position = {light->x, light->y, light->z};
  // The record points toward the light; the device wants the way the light shines.
  values.Direction = {-light->directionX, -light->directionY, -light->directionZ};
  values.Range = std::sqrt(FLT_MAX);
  values.Falloff = 1.0f;
  values.Attenuation0 = light->constantAttenuation;
  values.Attenuation1 = light->linearAttenuation;
  values.Attenuation2 = light->quadraticAttenuation;
  mDevice->SetLight(index, &values);
  mDevice->LightEnable(index, TRUE);
  mDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
}

template <class Traits>
void KWindowD3DBase<Traits>::end3D() {
  if (!mDevice) return;
  // Lights stay enabled; lighting is off.
  mDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  mDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  mDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  mDevice->SetRenderState(D3DRS_AMBIENT, 0);
  d3dview::applyMaterial<Traits>(mDevice, 1.0f, 1.0f, 1.0f, 1.0f);
}

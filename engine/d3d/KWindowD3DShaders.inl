// KWindowD3DBase: binding pixel shaders and rebuilding them around device resets.
#pragma once

#include "engine/core/KList.h"
#include "engine/core/KMiscTools.h"
#include "engine/d3d/KWindowD3DBase.h"

template <class Traits>
typename KWindowD3DBase<Traits>::Device* KWindowD3DBase<Traits>::pixelShaderDevice() {
  const KWindowD3DBase* window = Module::currentWindow;
  return window ? window->mDevice : nullptr;
}

template <class Traits>
void KWindowD3DBase<Traits>::setPixelShader(KPixelShader* shader) {
  mCurrentPixelShader = shader;
  Device* device = pixelShaderDevice();
  if (!device) return;
  if (!shader) {
    Traits::bindPixelShader(device, PixelShaderHandle{});
    return;
  }
  // A record whose device shader could not be made, or another renderer's, binds nothing.
  const auto* record = dynamic_cast<const PixelShaderRecord*>(shader);
  if (record && record->mShaderHandle) Traits::bindPixelShader(device, record->mShaderHandle);
}

template <class Traits>
void KWindowD3DBase<Traits>::setPixelShaderConstant(std::int32_t firstRegister,
                                                    const float* values) {
  Device* device = pixelShaderDevice();
  if (!device || firstRegister < 0 || !values) return;
  Traits::setPixelShaderConstant(device, static_cast<UINT>(firstRegister), values);
}

template <class Traits>
void KWindowD3DBase<Traits>::releasePixelShaders() {
  Device* device = pixelShaderDevice();
  KList<PixelShaderRecord>::instance().forEach([device](PixelShaderRecord* record) {
    if (record->mShaderHandle) Traits::releasePixelShader(device, record->mShaderHandle);
  });
}

template <class Traits>
void KWindowD3DBase<Traits>::restorePixelShaders() {
  Device* device = pixelShaderDevice();
  if (!device) return;
  KList<PixelShaderRecord>::instance().forEach([device](PixelShaderRecord* record) {
    if (!record->mProgramCode) return;
    if (record->mShaderHandle) Traits::releasePixelShader(device, record->mShaderHandle);
    const HRESULT result =
        Traits::createPixelShader(device, record->mProgramCode, &record->mShaderHandle);
    if (result == D3D_OK) return;
    record->mShaderHandle = PixelShaderHandle{};
    engineLog("%sCreatePixelShader returned 0x%X, ERROR", Traits::kPrefix,
              static_cast<unsigned>(result));
  });
}

/*
 * Answers GetDevice on a surface through deviceOut, instantiated for Device9, and records the
 * result.
 */
#include "platform/d3d/runtime9/Surface9.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime9/Device9.h"

namespace platform::d3d {

HRESULT Surface9::GetDevice(IDirect3DDevice9** device) {
  return record("GetDevice", deviceOut<Device9>(core().device(), device));
}

}  // namespace platform::d3d

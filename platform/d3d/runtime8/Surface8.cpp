/*
 * Answers GetDevice on a surface through deviceOut, instantiated for Device8, and records the
 * result.
 */
#include "platform/d3d/runtime8/Surface8.h"

#include "platform/d3d/core/FaceSupport.h"
#include "platform/d3d/runtime8/Device8.h"

namespace platform::d3d {

HRESULT Surface8::GetDevice(IDirect3DDevice8** device) {
  return record("GetDevice", deviceOut<Device8>(core().device(), device));
}

}  // namespace platform::d3d

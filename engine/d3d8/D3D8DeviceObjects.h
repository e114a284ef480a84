// The Direct3D 8 pictures' and batches' side of the window's device life (see
// engine/d3d/D3DDeviceObjects.h).
#pragma once

#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d8/Direct3D8Traits.h"

template <>
struct D3DDeviceObjects<Direct3D8Traits> {
  using Window = KWindowD3DBase<Direct3D8Traits>;

  // Pictures (KGraphicD3D).
  static void bindDeviceState(Window* window);
  static void releaseDeviceObjects(bool everything);
  static void restoreRenderTargets();
  static void closeOpenRenderTargets();

  // Batches (KBatchD3D): their window and device are set directly.
  static void bindBatchDeviceState(Window* window);
  static void releaseBatchBuffers();
  static void restoreBatchBuffers();
  static void createBatchVertexBuffers();
  static void restartBatchRings();
};

// The Direct3D 9 pictures' and batches' side of the window's device life (see
// engine/d3d/D3DDeviceObjects.h).
#pragma once

#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d9/Direct3D9Traits.h"

template <>
struct D3DDeviceObjects<Direct3D9Traits> {
  using Window = KWindowD3DBase<Direct3D9Traits>;

  // Pictures (KGraphicD3D9).
  // The window's device becomes the pictures' device; the drawing-state cache starts afresh.
  static void bindDeviceState(Window* window);
  // Releases what a device reset loses (render targets, held surfaces); with everything, also
  // the textures (the device is going).
  static void releaseDeviceObjects(bool everything);
  static void restoreRenderTargets();
  // Ends rendering into targets the frame left open.
  static void closeOpenRenderTargets();

  // Batches (KBatchD3D9).
  static void bindBatchDeviceState(Window* window);
  static void releaseBatchBuffers();
  static void restoreBatchBuffers();
  // Makes every batch's vertex buffer again, oldest first (after a screen-mode switch).
  static void createBatchVertexBuffers();
  // Every batch starts its ring at its first vertex again (every frame).
  static void restartBatchRings();
};

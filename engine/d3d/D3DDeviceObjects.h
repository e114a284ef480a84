// What a Direct3D window asks of its runtime's pictures and batches around the device's life:
// the walks over Traits::Picture's and Traits::Batch's lists. Every operation does nothing
// without a device. Used where the window's code is instantiated, with both classes complete.
#pragma once

#include "engine/d3d/D3DModule.h"

template <class Traits>
class KWindowD3DBase;

template <class Traits>
struct D3DDeviceObjects {
  using Window = KWindowD3DBase<Traits>;
  using Picture = typename Traits::Picture;
  using Batch = typename Traits::Batch;

  // Pictures.
  // The window's device becomes the pictures' device; the drawing-state cache starts afresh.
  static void bindDeviceState(Window* window) { Picture::bindDeviceState(window); }
  // Releases what a device reset loses (render targets, held surfaces); with everything, also
  // the textures (the device is going).
  static void releaseDeviceObjects(bool everything) { Picture::releaseDeviceObjects(everything); }
  static void restoreRenderTargets() { Picture::restoreRenderTargets(); }
  // Ends rendering into targets the frame left open.
  static void closeOpenRenderTargets() { Picture::closeOpenRenderTargets(); }

  // Batches.
  static void bindBatchDeviceState(Window* window) {
    D3DModule<Traits>::batchWindow = window;
    D3DModule<Traits>::batchDevice = window ? window->device() : nullptr;
  }
  static void releaseBatchBuffers() { Batch::releaseBuffers(); }
  // Makes every batch's vertex buffer again, oldest first (after a reset or a screen-mode switch).
  static void restoreBatchBuffers() { Batch::restoreBuffers(); }
  // Every batch starts its ring at its first vertex again (every frame).
  static void restartBatchRings() { Batch::restartRings(); }
};

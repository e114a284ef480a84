// The pictures' and batches' side of the Direct3D 9 window's device life: the walks are
// KGraphicD3D9's and KBatchD3D9's.
#include "engine/d3d9/D3D9DeviceObjects.h"

#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"
#include "engine/d3d9/KWindowD3D9.h"

using Objects = D3DDeviceObjects<Direct3D9Traits>;
using Module9 = D3DModule<Direct3D9Traits>;

// No template header is needed here, because the struct is an explicit specialisation.
void Objects::bindDeviceState(Window* window) { KGraphicD3D9::bindDeviceState(window); }
void Objects::releaseDeviceObjects(bool everything) {
  KGraphicD3D9::releaseDeviceObjects(everything);
}
void Objects::restoreRenderTargets() { KGraphicD3D9::restoreRenderTargets(); }
void Objects::closeOpenRenderTargets() { KGraphicD3D9::closeOpenRenderTargets(); }

// Batches read the device from the module, not from the window, so this must run again whenever
// the window's device changes. Passing null clears both, leaving no stale device pointer behind.
void Objects::bindBatchDeviceState(Window* window) {
  Module9::batchWindow = window;
  Module9::batchDevice = window ? window->device() : nullptr;
}

void Objects::releaseBatchBuffers() { KBatchD3D9::releaseBuffers(); }
void Objects::restoreBatchBuffers() { KBatchD3D9::restoreBuffers(); }
// Shares its walk with restoreBatchBuffers; the two differ only in when the window calls them.
void Objects::createBatchVertexBuffers() { KBatchD3D9::restoreBuffers(); }
void Objects::restartBatchRings() { KBatchD3D9::restartRings(); }

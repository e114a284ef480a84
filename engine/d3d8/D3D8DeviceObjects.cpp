// The pictures' and batches' side of the Direct3D 8 window's device life: the walks are
// KGraphicD3D's and KBatchD3D's.
#include "engine/d3d8/D3D8DeviceObjects.h"

#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"
#include "engine/d3d8/KWindowD3D.h"

using Objects8 = D3DDeviceObjects<Direct3D8Traits>;
using Module8 = D3DModule<Direct3D8Traits>;

// The specialisation is explicit, so its members are defined as ordinary functions, without a
// template header.
void Objects8::bindDeviceState(Window* window) { KGraphicD3D::bindDeviceState(window); }

void Objects8::releaseDeviceObjects(bool everything) {
  KGraphicD3D::releaseDeviceObjects(everything);
}

void Objects8::restoreRenderTargets() { KGraphicD3D::restoreRenderTargets(); }

void Objects8::closeOpenRenderTargets() { KGraphicD3D::closeOpenRenderTargets(); }

// The device pointer is copied once and no reference is taken, so a window that gets another
// device must be bound again. A null window clears both fields together.
void Objects8::bindBatchDeviceState(Window* window) {
  Module8::batchWindow = window;
  Module8::batchDevice = window ? window->device() : nullptr;
}

void Objects8::releaseBatchBuffers() { KBatchD3D::releaseBuffers(); }

void Objects8::restoreBatchBuffers() { KBatchD3D::restoreBuffers(); }

// Runs the same walk as restoreBatchBuffers; a change to KBatchD3D::restoreBuffers affects both
// entry points.
void Objects8::createBatchVertexBuffers() { KBatchD3D::restoreBuffers(); }

void Objects8::restartBatchRings() { KBatchD3D::restartRings(); }

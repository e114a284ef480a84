// The pictures' and batches' side of the Direct3D 9 window's device life. Until the pictures and
// batches hold device objects, binding is all there is.
#include "engine/d3d9/D3D9DeviceObjects.h"

#include "engine/d3d9/KWindowD3D9.h"

using Objects = D3DDeviceObjects<Direct3D9Traits>;
using Module9 = D3DModule<Direct3D9Traits>;

void Objects::bindDeviceState(Window* window) {
  Module9::pictureWindow = window;
  Module9::pictureDevice = window ? window->device() : nullptr;
  Module9::forgetDrawState();
}

void Objects::releaseDeviceObjects(bool) {}
void Objects::restoreRenderTargets() {}
void Objects::closeOpenRenderTargets() {}

void Objects::bindBatchDeviceState(Window* window) {
  Module9::batchWindow = window;
  Module9::batchDevice = window ? window->device() : nullptr;
}

void Objects::releaseBatchBuffers() {}
void Objects::restoreBatchBuffers() {}
void Objects::createBatchVertexBuffers() {}
void Objects::restartBatchRings() {}

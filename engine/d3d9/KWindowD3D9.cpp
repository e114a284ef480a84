/*
 * Compiles the shared window code for Direct3D 9 here, once.
 */
#include "engine/d3d9/KWindowD3D9.h"

#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d/KWindowD3DCreate.inl"
#include "engine/d3d/KWindowD3DEvents.inl"
#include "engine/d3d/KWindowD3DFormats.inl"
#include "engine/d3d/KWindowD3DPresent.inl"
#include "engine/d3d/KWindowD3DScreen.inl"
#include "engine/d3d/KWindowD3DShaders.inl"
#include "engine/d3d/KWindowD3DView.inl"
#include "engine/d3d9/KBatchD3D9.h"
#include "engine/d3d9/KGraphicD3D9.h"

// The window code works on pictures and batches too, hence the includes of both classes above.
template class KWindowD3DBase<Direct3D9Traits>;

KWindowD3D9::KWindowD3D9(bool useDepthBuffer) : KWindowD3DBase(useDepthBuffer) {}

KWindowD3D9::~KWindowD3D9() = default;

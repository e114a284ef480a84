/*
 * Gathers the shared window's definitions and instantiates them for Direct3D 8.
 */
#include "engine/d3d8/KWindowD3D.h"

#include "engine/d3d/D3DDeviceObjects.h"
#include "engine/d3d/KWindowD3DCreate.inl"
#include "engine/d3d/KWindowD3DEvents.inl"
#include "engine/d3d/KWindowD3DFormats.inl"
#include "engine/d3d/KWindowD3DPresent.inl"
#include "engine/d3d/KWindowD3DScreen.inl"
#include "engine/d3d/KWindowD3DShaders.inl"
#include "engine/d3d/KWindowD3DView.inl"
#include "engine/d3d8/KBatchD3D.h"
#include "engine/d3d8/KGraphicD3D.h"

template class KWindowD3DBase<Direct3D8Traits>;

KWindowD3D::KWindowD3D(bool useDepthBuffer) : KWindowD3DBase(useDepthBuffer) {}

KWindowD3D::~KWindowD3D() = default;

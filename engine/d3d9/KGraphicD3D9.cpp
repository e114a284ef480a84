/*
 * Compiles the shared picture code for Direct3D 9 here, once, and lists each picture for as long
 * as it lives.
 */
#include "engine/d3d9/KGraphicD3D9.h"

#include "engine/d3d/KGraphicD3DDraw.inl"
#include "engine/d3d/KGraphicD3DTarget.inl"
#include "engine/d3d/KGraphicD3DTextures.inl"
#include "engine/d3d/KGraphicD3DTransfer.inl"
#include "engine/d3d9/KWindowD3D9.h"

template class KGraphicD3DBase<Direct3D9Traits>;

KGraphicD3D9::KGraphicD3D9() { KList<KGraphicD3D9>::instance().append(this); }

KGraphicD3D9::~KGraphicD3D9() { KList<KGraphicD3D9>::instance().remove(this); }

/*
 * Compiles the shared picture code for Direct3D 8 and lists each picture from the end of its
 * construction until its destruction starts.
 */
#include "engine/d3d8/KGraphicD3D.h"

#include "engine/d3d/KGraphicD3DDraw.inl"
#include "engine/d3d/KGraphicD3DTarget.inl"
#include "engine/d3d/KGraphicD3DTextures.inl"
#include "engine/d3d/KGraphicD3DTransfer.inl"
#include "engine/d3d8/KWindowD3D.h"

template class KGraphicD3DBase<Direct3D8Traits>;

KGraphicD3D::KGraphicD3D() { KList<KGraphicD3D>::instance().append(this); }

KGraphicD3D::~KGraphicD3D() { KList<KGraphicD3D>::instance().remove(this); }

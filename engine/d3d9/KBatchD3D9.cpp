/*
 * Compiles the shared batch code for Direct3D 9 here, once, and keeps each batch listed from
 * construction to destruction.
 */
#include "engine/d3d9/KBatchD3D9.h"

#include "engine/d3d/KBatchD3DBuffers.inl"
#include "engine/d3d/KBatchD3DGeometry.inl"
#include "engine/d3d9/KGraphicD3D9.h"

template class KBatchD3DBase<Direct3D9Traits>;

KBatchD3D9::KBatchD3D9() { KList<KBatchD3D9>::instance().append(this); }

KBatchD3D9::~KBatchD3D9() {
  freeBuffer();
  KList<KBatchD3D9>::instance().remove(this);
}

/*
 * Compiles the shared batch code for the Direct3D 8 runtime and keeps the list of live batches.
 */
#include "engine/d3d8/KBatchD3D.h"

#include "engine/d3d/KBatchD3DBuffers.inl"
#include "engine/d3d/KBatchD3DGeometry.inl"
#include "engine/d3d8/KGraphicD3D.h"

template class KBatchD3DBase<Direct3D8Traits>;

KBatchD3D::KBatchD3D() { KList<KBatchD3D>::instance().append(this); }

// The buffer is freed while the batch is still listed.
KBatchD3D::~KBatchD3D() {
  freeBuffer();
  KList<KBatchD3D>::instance().remove(this);
}

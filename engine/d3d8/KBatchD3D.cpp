#include "engine/d3d8/KBatchD3D.h"

KBatchD3D::KBatchD3D() { KList<KBatchD3D>::instance().append(this); }

KBatchD3D::~KBatchD3D() {
  freeBuffer();
  KList<KBatchD3D>::instance().remove(this);
}

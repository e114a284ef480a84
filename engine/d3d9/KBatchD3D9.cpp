#include "engine/d3d9/KBatchD3D9.h"

KBatchD3D9::KBatchD3D9() { KList<KBatchD3D9>::instance().append(this); }

KBatchD3D9::~KBatchD3D9() {
  freeBuffer();
  KList<KBatchD3D9>::instance().remove(this);
}

// A Direct3D 8 quad batch; every one sits in KList<KBatchD3D>.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

class KBatchD3D : public KDirect3DBatchPlaceholder {
 public:
  KBatchD3D();
  ~KBatchD3D() override;
};

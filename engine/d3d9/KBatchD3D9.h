// A Direct3D 9 quad batch; every one sits in KList<KBatchD3D9>.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

class KBatchD3D9 : public KDirect3DBatchPlaceholder {
 public:
  KBatchD3D9();
  ~KBatchD3D9() override;
};

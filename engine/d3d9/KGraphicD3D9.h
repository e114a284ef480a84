// A Direct3D 9 picture; every one sits in KList<KGraphicD3D9>.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

class KGraphicD3D9 : public KDirect3DGraphicPlaceholder {
 public:
  KGraphicD3D9();
  ~KGraphicD3D9() override;
};

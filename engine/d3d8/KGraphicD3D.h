// A Direct3D 8 picture; every one sits in KList<KGraphicD3D>.
#pragma once

#include "engine/d3d9/KDirect3DPlaceholder.h"

class KGraphicD3D : public KDirect3DGraphicPlaceholder {
 public:
  KGraphicD3D();
  ~KGraphicD3D() override;
};

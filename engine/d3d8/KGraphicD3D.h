// A Direct3D 8 picture: the shared Direct3D picture over the Direct3D 8 runtime. Every one sits
// in KList<KGraphicD3D>.
#pragma once

#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d8/Direct3D8Traits.h"

extern template class KGraphicD3DBase<Direct3D8Traits>;

class KGraphicD3D : public KGraphicD3DBase<Direct3D8Traits> {
 public:
  KGraphicD3D();
  ~KGraphicD3D() override;
};

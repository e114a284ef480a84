// A Direct3D 9 picture: the shared Direct3D picture over the Direct3D 9 runtime. Every one sits
// in KList<KGraphicD3D9>.
#pragma once

#include "engine/d3d/KGraphicD3DBase.h"
#include "engine/d3d9/Direct3D9Traits.h"

extern template class KGraphicD3DBase<Direct3D9Traits>;

class KGraphicD3D9 : public KGraphicD3DBase<Direct3D9Traits> {
 public:
  KGraphicD3D9();
  ~KGraphicD3D9() override;
};

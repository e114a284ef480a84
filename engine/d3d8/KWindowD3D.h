// The Direct3D 8 game window: the shared Direct3D window over the Direct3D 8 runtime.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"
#include "engine/d3d8/Direct3D8Traits.h"

extern template class KWindowD3DBase<Direct3D8Traits>;

class KWindowD3D : public KWindowD3DBase<Direct3D8Traits> {
 public:
  explicit KWindowD3D(bool useDepthBuffer);
  ~KWindowD3D() override;
};

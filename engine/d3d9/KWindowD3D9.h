// The Direct3D 9 game window: the shared Direct3D window over the Direct3D 9 runtime.
#pragma once

#include "engine/d3d/KWindowD3DBase.h"
#include "engine/d3d9/Direct3D9Traits.h"

extern template class KWindowD3DBase<Direct3D9Traits>;

class KWindowD3D9 : public KWindowD3DBase<Direct3D9Traits> {
 public:
  explicit KWindowD3D9(bool useDepthBuffer);
  ~KWindowD3D9() override;
};

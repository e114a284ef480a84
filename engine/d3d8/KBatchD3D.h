// A Direct3D 8 batch: the shared Direct3D batch over the Direct3D 8 runtime. Every one sits in
// KList<KBatchD3D>.
#pragma once

#include "engine/d3d/KBatchD3DBase.h"
#include "engine/d3d8/Direct3D8Traits.h"

extern template class KBatchD3DBase<Direct3D8Traits>;

class KBatchD3D : public KBatchD3DBase<Direct3D8Traits> {
 public:
  KBatchD3D();
  ~KBatchD3D() override;
};

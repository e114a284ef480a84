// A Direct3D 9 batch: the shared Direct3D batch over the Direct3D 9 runtime. Every one sits in
// KList<KBatchD3D9>.
#pragma once

#include "engine/d3d/KBatchD3DBase.h"
#include "engine/d3d9/Direct3D9Traits.h"

extern template class KBatchD3DBase<Direct3D9Traits>;

class KBatchD3D9 : public KBatchD3DBase<Direct3D9Traits> {
 public:
  KBatchD3D9();
  ~KBatchD3D9() override;
};

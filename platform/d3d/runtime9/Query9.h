// IDirect3DQuery9 over the shared event query.
#pragma once

#include "platform/d3d/D3D9.h"
#include "platform/d3d/core/FaceOf.h"
#include "platform/d3d/core/Query.h"

namespace platform::d3d {

// Device9::CreateQuery hands these out. Issue and GetData act on the same core query, so its
// progress is kept there, not here.
class Query9 final : public FaceOf<IDirect3DQuery9, Query> {
 public:
  explicit Query9(Query& core) : FaceOf(core, "IDirect3DQuery9") {}

  HRESULT Issue(DWORD flags) override;
  HRESULT GetData(void* data, DWORD size, DWORD flags) override;
};

}  // namespace platform::d3d

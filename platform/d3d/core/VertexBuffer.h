// A default-pool vertex buffer: the vertices live in the runtime's memory and draws hand them to
// the executor from there.
#pragma once

#include <vector>

#include "platform/d3d/core/Resource.h"

namespace platform::d3d {

class VertexBuffer final : public Resource {
 public:
  VertexBuffer(Device& device, UINT length, DWORD usage, DWORD fvf);

  HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
  HRESULT unlock();
  bool locked() const override { return mLocked; }

  UINT length() const { return static_cast<UINT>(mVertices.size()); }
  DWORD usage() const { return mUsage; }
  DWORD fvf() const { return mFvf; }
  const std::uint8_t* vertices() const { return mVertices.data(); }

 protected:
  void onApplicationReleased() override;

 private:
  std::vector<std::uint8_t> mVertices;
  DWORD mUsage;
  DWORD mFvf;
  bool mLocked = false;
};

}  // namespace platform::d3d

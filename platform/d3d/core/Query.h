// The event query: done once the executor has carried out what was sent before the end was issued.
// It never waits.
#pragma once

#include "platform/d3d/core/Counted.h"

namespace platform::d3d {

class Device;

class Query final : public Counted {
 public:
  explicit Query(Device& device);

  HRESULT issue(DWORD flags);
  HRESULT data(void* data, DWORD size, DWORD flags);
  Device& device() const { return mDevice; }

 protected:
  ~Query() override;

 private:
  Device& mDevice;
  bool mIssued = false;
};

}  // namespace platform::d3d

// A device's resource (texture, surface, vertex buffer): it keeps its device alive, the device
// knows it for Reset's checks, and it tells whether the application holds a lock on it.
#pragma once

#include "platform/d3d/core/Counted.h"

namespace platform::d3d {

class Device;

// Whether the device checks a resource itself, or through the texture it is a level of.
enum class Listing { Own, WithContainer };

class Resource : public Counted {
 public:
  Device& device() const { return mDevice; }
  D3DPOOL resourcePool() const { return static_cast<D3DPOOL>(pool()); }
  virtual bool locked() const = 0;

 protected:
  Resource(Device& device, ObjectKind kind, D3DPOOL pool, ULONG applicationRefs = 1,
           Listing listing = Listing::Own);
  ~Resource() override;
  // Leaves the device's list before any part of the object goes: the device's thread may be
  // reading the list while another thread releases the resource.
  void beforeDelete() override;

 private:
  Device& mDevice;
  Listing mListing;
};

}  // namespace platform::d3d

#include "platform/d3d/core/Resource.h"

#include "platform/d3d/core/Device.h"

namespace platform::d3d {

Resource::Resource(Device& device, ObjectKind kind, D3DPOOL pool, ULONG applicationRefs,
                   Listing listing)
    : Counted(kind, pool, applicationRefs), mDevice(device), mListing(listing) {
  mDevice.holdInternally();
  if (mListing == Listing::Own) mDevice.addResource(this);
}

Resource::~Resource() {
  if (mListing == Listing::Own) mDevice.removeResource(this);
  mDevice.dropInternal();
}

}  // namespace platform::d3d

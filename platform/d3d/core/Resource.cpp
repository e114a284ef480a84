/*
 * Ties a resource's life to its device: an internal hold until the destructor and, for
 * Listing::Own, a place in the device's list until beforeDelete.
 */
#include "platform/d3d/core/Resource.h"

#include "platform/d3d/core/Device.h"

namespace platform::d3d {

Resource::Resource(Device& device, ObjectKind kind, D3DPOOL pool, ULONG applicationRefs,
                   Listing listing)
    : Counted(kind, pool, applicationRefs), mDevice(device), mListing(listing) {
  mDevice.holdInternally();
  if (mListing == Listing::Own) mDevice.addResource(this);
}

void Resource::beforeDelete() {
  if (mListing == Listing::Own) mDevice.removeResource(this);
}

Resource::~Resource() { mDevice.dropInternal(); }

}  // namespace platform::d3d

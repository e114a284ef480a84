#include "platform/d3d/core/Resource.h"

#include "platform/d3d/core/Device.h"

namespace platform::d3d {

Resource::Resource(Device& device, ObjectKind kind, D3DPOOL pool, ULONG applicationRefs)
    : Counted(kind, pool, applicationRefs), mDevice(device) {
  mDevice.holdInternally();
  mDevice.addResource(this);
}

Resource::~Resource() {
  mDevice.removeResource(this);
  mDevice.dropInternal();
}

}  // namespace platform::d3d

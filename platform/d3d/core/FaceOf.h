// The base of a runtime's interface class for one core object: counting forwarded to the core
// object, the recorder's calls named by the interface, and the way between face and core.
#pragma once

#include <memory>

#include "platform/d3d/D3DRecorder.h"
#include "platform/d3d/core/Counted.h"

namespace platform::d3d {

template <class Interface, class Core>
class FaceOf : public Interface, public Face {
 public:
  FaceOf(Core& core, const char* interfaceName) : mCore(core), mInterfaceName(interfaceName) {}

  ULONG AddRef() override {
    const ULONG count = mCore.addRef();
    record("AddRef", static_cast<HRESULT>(count));
    return count;
  }

  ULONG Release() override {
    // The face may go with its core object.
    const ObjectId id = mCore.id();
    const char* interfaceName = mInterfaceName;
    const ULONG count = mCore.release();
    recordCall(interfaceName, id, "Release", static_cast<HRESULT>(count));
    return count;
  }

  Core& core() const { return mCore; }

 protected:
  template <class... Arguments>
  HRESULT record(const char* method, HRESULT result, const Arguments&... arguments) const {
    return recordCall(mInterfaceName, mCore.id(), method, result, arguments...);
  }

 private:
  Core& mCore;
  const char* mInterfaceName;
};

// The face of a core object, made on first use; null for none.
template <class FaceType, class Core>
FaceType* faceOf(Core* core) {
  if (!core) return nullptr;
  if (!core->face()) core->setFace(std::make_unique<FaceType>(*core));
  return static_cast<FaceType*>(core->face());
}

// The core object behind an interface pointer of this runtime; null for none.
template <class FaceType, class Interface>
auto* coreOf(Interface* object) {
  return object ? &static_cast<FaceType*>(object)->core() : nullptr;
}

}  // namespace platform::d3d

// The call recorder of the Direct3D runtimes. Started, it keeps every call (interface, object by
// kind and creation number, method, arguments, result) and every fault the runtimes notice (a
// call out of order, a lock held too long). Stopped, a call costs one load and a branch. Tests
// also read the live objects and the device's current state here.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/d3d/core/DrawState.h"
#include "platform/d3d/core/ObjectId.h"

namespace platform::d3d {

class Counted;

struct RecordedCall {
  std::string interfaceName;
  std::string object;
  std::string method;
  std::vector<std::string> arguments;
  HRESULT result = D3D_OK;
  // Refused as outside the runtime or with arguments it does not define.
  bool refused = false;
};

struct RecordedFault {
  std::string object;
  std::string text;
};

// The device's state as a draw would read it, with its bindings by object name ("" for none).
struct DeviceSnapshot {
  DrawState state;
  std::array<std::string, kStages> textures;
  std::string streamSource;
  UINT streamOffset = 0;
  UINT streamStride = 0;
  std::string renderTarget;
  std::string depthStencil;
  std::string pixelShader;
  std::vector<float> pixelShaderConstants;
  bool sceneOpen = false;
};

namespace recorder {

// Starts afresh: the lists are emptied and object numbers start again at 1 for every kind.
void start();
void stop();
std::vector<RecordedCall> calls();
std::vector<RecordedFault> faults();
// Objects alive now, of a kind in a pool (kNoPool for the Direct3D object, devices, queries and
// shaders).
int liveObjects(ObjectKind kind, int pool);
// False when no device exists.
bool deviceSnapshot(DeviceSnapshot* snapshot);

}  // namespace recorder

// The runtimes' side.
extern std::atomic<bool> gRecording;
inline bool recording() { return gRecording.load(std::memory_order_relaxed); }

void addRecordedCall(RecordedCall call);
void addRecordedFault(const ObjectId& object, const char* text);
inline void recordFault(const ObjectId& object, const char* text) {
  if (recording()) [[unlikely]]
    addRecordedFault(object, text);
}

// Arguments as the recorder writes them.
struct Flags {
  DWORD value;
};
struct Named {
  const Counted* object;
};
struct Floats {
  const float* data;
  UINT count;
};
struct Rects {
  const D3DRECT* data;
  DWORD count;
};
// Vertices in user memory: count vertices of a vertex format, stride bytes apart.
struct Vertices {
  const void* data;
  UINT count;
  UINT stride;
  DWORD fvf;
};

std::string describe(long long value);
std::string describe(unsigned long long value);
std::string describe(float value);
std::string describe(const void* pointer);
std::string describe(const Flags& flags);
std::string describe(const Named& named);
std::string describe(const Vertices& vertices);
std::string describe(const Floats& floats);
std::string describe(const Rects& rects);
std::string describe(const D3DMATRIX* matrix);
std::string describe(const RECT* rect);
std::string describe(const D3DVIEWPORT9* viewport);
std::string describe(const D3DMATERIAL9* material);
std::string describe(const D3DLIGHT9* light);
inline std::string describe(int value) { return describe(static_cast<long long>(value)); }
inline std::string describe(unsigned value) {
  return describe(static_cast<unsigned long long>(value));
}
template <class E>
requires std::is_enum_v<E> std::string describe(E value) {
  return describe(static_cast<long long>(value));
}

template <class... Arguments>
[[gnu::noinline]] void addCallOf(const char* interfaceName, const ObjectId& object,
                                 const char* method, HRESULT result,
                                 const Arguments&... arguments) {
  addRecordedCall({interfaceName,
                   objectName(object),
                   method,
                   {describe(arguments)...},
                   result,
                   result == D3DERR_INVALIDCALL});
}

// Records one call when the recorder runs; the arguments are only formatted then, out of line.
template <class... Arguments>
inline HRESULT recordCall(const char* interfaceName, const ObjectId& object, const char* method,
                          HRESULT result, const Arguments&... arguments) {
  if (recording()) [[unlikely]]
    addCallOf(interfaceName, object, method, result, arguments...);
  return result;
}

}  // namespace platform::d3d

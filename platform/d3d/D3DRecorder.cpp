/*
 * Formats Direct3D arguments as short text and keeps finished calls and faults in two lists behind
 * one mutex. The inline helpers in the header test the recording flag, turn arguments into strings
 * through the describe overloads and hand the result to addRecordedCall or addRecordedFault. The
 * recorder namespace is the reading side: stop leaves the lists readable, and calls and faults
 * give back copies. deviceSnapshot needs no recording, since it reads the current device directly.
 */
#include "platform/d3d/D3DRecorder.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/d3d/core/Device.h"
#include "platform/d3d/core/PixelShader.h"
#include "platform/d3d/core/Surface.h"
#include "platform/d3d/core/Texture.h"
#include "platform/d3d/core/VertexBuffer.h"
#include "platform/d3d/core/VertexFormats.h"

namespace platform::d3d {

std::atomic<bool> gRecording{false};

namespace {

struct Recording {
  std::mutex mutex;
  std::vector<RecordedCall> calls;
  std::vector<RecordedFault> faults;
};

Recording& recordingLists() {
  static Recording lists;
  return lists;
}

// A null object gives an empty string here, which a snapshot uses for an unbound slot;
// describe(Named) writes "null" instead.
std::string nameOf(const Counted* object) { return object ? objectName(object->id()) : ""; }

void appendFloats(std::string& out, const float* values, std::size_t count) {
  out += '[';
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += describe(values[i]);
  }
  out += ']';
}

// Copied as bytes because vertex data in user memory need not be aligned for a float.
float floatAt(const std::uint8_t* bytes) {
  float value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

DWORD dwordAt(const std::uint8_t* bytes) {
  DWORD value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

// One vertex as "(x y z [rhw|nx ny nz] #colour u v [u2 v2])".
std::string describeVertex(const std::uint8_t* vertex, DWORD fvf) {
  // Fields are read in the order the vertex format lays them out, with at as the running byte
  // offset. For XYZRHW, DIFFUSE and TEX1 that is four floats up to offset 16, the colour up to 20
  // and two floats up to 28.
  std::string out = "(";
  std::size_t at = 0;
  auto number = [&] {
    if (at) out += ' ';
    out += describe(floatAt(vertex + at));
    at += 4;
  };
  for (int i = 0; i < 3; ++i) number();
  if (fvf & D3DFVF_XYZRHW) number();
  if (fvf & D3DFVF_NORMAL)
    for (int i = 0; i < 3; ++i) number();
  if (fvf & D3DFVF_DIFFUSE) {
    out += ' ' + describe(Flags{dwordAt(vertex + at)});
    at += 4;
  }
  const int coordinates = (fvf & D3DFVF_TEX2) ? 4 : (fvf & D3DFVF_TEX1) ? 2 : 0;
  for (int i = 0; i < coordinates; ++i) number();
  return out + ")";
}

}  // namespace

std::string describe(long long value) { return std::to_string(value); }

std::string describe(unsigned long long value) { return std::to_string(value); }

// %g keeps six significant digits, so 1.0f is written as 1 and 0.1f as 0.1; floats that differ
// beyond that look the same in a recording.
std::string describe(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

// The address itself is left out, since it can change from run to run and would make equal
// recordings differ.
std::string describe(const void* pointer) { return pointer ? "pointer" : "null"; }

std::string describe(const Flags& flags) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(flags.value));
  return text;
}

std::string describe(const Named& named) { return named.object ? nameOf(named.object) : "null"; }

std::string describe(const Vertices& vertices) {
  if (!vertices.data) return "null";
  const UINT stride = vertexStride(vertices.fvf);
  // When the format has no stride, or the vertices lie closer together than it needs, reading the
  // fields could run past the caller's data, so the memory is left alone.
  if (stride == 0 || vertices.stride < stride) return "pointer";
  std::string out = "[";
  const auto* bytes = static_cast<const std::uint8_t*>(vertices.data);
  // Steps by the caller's stride, which may be larger than the format's own.
  for (UINT i = 0; i < vertices.count; ++i)
    out += describeVertex(bytes + static_cast<std::size_t>(i) * vertices.stride, vertices.fvf);
  return out + "]";
}

std::string describe(const Floats& floats) {
  if (!floats.data) return "null";
  std::string out;
  appendFloats(out, floats.data, floats.count);
  return out;
}

std::string describe(const Rects& rects) {
  if (!rects.data) return "null";
  std::string out = "[";
  for (DWORD i = 0; i < rects.count; ++i) {
    const D3DRECT& r = rects.data[i];
    out += "(" + std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) +
           " " + std::to_string(r.y2) + ")";
  }
  return out + "]";
}

std::string describe(const D3DMATRIX* matrix) {
  if (!matrix) return "null";
  std::string out;
  appendFloats(out, &matrix->m[0][0], 16);
  return out;
}

std::string describe(const RECT* rect) {
  if (!rect) return "null";
  return "(" + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
         std::to_string(rect->right) + " " + std::to_string(rect->bottom) + ")";
}

std::string describe(const D3DVIEWPORT9* viewport) {
  if (!viewport) return "null";
  return "(" + std::to_string(viewport->X) + " " + std::to_string(viewport->Y) + " " +
         std::to_string(viewport->Width) + " " + std::to_string(viewport->Height) + " " +
         describe(viewport->MinZ) + " " + describe(viewport->MaxZ) + ")";
}

std::string describe(const D3DMATERIAL9* material) {
  if (!material) return "null";
  std::string out;
  // Reads on from Diffuse through the adjoining floats: four colours of four plus Power make 17.
  appendFloats(out, &material->Diffuse.r, 17);
  return out;
}

std::string describe(const D3DLIGHT9* light) {
  if (!light) return "null";
  std::string out = "type " + std::to_string(light->Type) + " ";
  // Three colours (12), position and direction (6), then range, falloff, three attenuations, theta
  // and phi (7) make the 25 floats after Type.
  appendFloats(out, &light->Diffuse.r, 25);
  return out;
}

void addRecordedCall(RecordedCall call) {
  Recording& lists = recordingLists();
  std::lock_guard lock(lists.mutex);
  lists.calls.push_back(std::move(call));
}

void addRecordedFault(const ObjectId& object, const char* text) {
  Recording& lists = recordingLists();
  std::lock_guard lock(lists.mutex);
  // The name is looked up with the mutex held, so objectName must not record anything itself.
  lists.faults.push_back({objectName(object), text});
}

namespace recorder {

void start() {
  Recording& lists = recordingLists();
  {
    std::lock_guard lock(lists.mutex);
    lists.calls.clear();
    lists.faults.clear();
  }
  restartObjectNumbering();
  // Raised after the clearing, so the first calls of a new recording are not wiped out with the
  // old ones.
  gRecording.store(true);
}

void stop() { gRecording.store(false); }

std::vector<RecordedCall> calls() {
  Recording& lists = recordingLists();
  std::lock_guard lock(lists.mutex);
  return lists.calls;
}

std::vector<RecordedFault> faults() {
  Recording& lists = recordingLists();
  std::lock_guard lock(lists.mutex);
  return lists.faults;
}

int liveObjects(ObjectKind kind, int pool) { return liveObjectCount(kind, pool); }

// Also false for a null snapshot. Bindings are copied as names, so the snapshot holds no
// references to the bound objects and its names outlive them.
bool deviceSnapshot(DeviceSnapshot* snapshot) {
  const Device* device = Device::current();
  if (!device || !snapshot) return false;
  snapshot->state = device->drawState();
  for (int stage = 0; stage < kStages; ++stage)
    snapshot->textures[stage] = nameOf(device->boundTexture(stage));
  snapshot->streamSource = nameOf(device->streamSource());
  snapshot->streamOffset = device->streamOffset();
  snapshot->streamStride = device->streamStride();
  snapshot->renderTarget = nameOf(device->boundRenderTarget());
  snapshot->depthStencil = nameOf(device->boundDepthStencil());
  snapshot->pixelShader = nameOf(device->boundPixelShader());
  const auto& constants = device->pixelShaderConstants();
  snapshot->pixelShaderConstants.assign(constants.begin(), constants.end());
  snapshot->sceneOpen = device->sceneOpen();
  return true;
}

}  // namespace recorder
}  // namespace platform::d3d

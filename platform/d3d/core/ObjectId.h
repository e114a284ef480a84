// How the runtimes name their objects to the recorder and the tests: a kind and a creation number,
// never an address. Also the count of live objects by kind and pool.
#pragma once

#include <string>

#include "platform/d3d/D3DCommon.h"

namespace platform::d3d {

enum class ObjectKind { Direct3D, Device, Texture, Surface, VertexBuffer, Query, PixelShader };
constexpr int kObjectKinds = 7;

// Objects that live in no pool (the Direct3D object, the device, queries, shaders).
constexpr int kNoPool = -1;

struct ObjectId {
  ObjectKind kind = ObjectKind::Direct3D;
  int number = 0;
};

const char* kindName(ObjectKind kind);
// "Texture#3".
std::string objectName(const ObjectId& id);

// Numbers run from 1 per kind. Counts are kept by kind and pool (kNoPool for poolless objects).
ObjectId registerObject(ObjectKind kind, int pool);
void unregisterObject(ObjectKind kind, int pool);
int liveObjectCount(ObjectKind kind, int pool);
// The next object of every kind is number 1 again (the recorder's start).
void restartObjectNumbering();

}  // namespace platform::d3d

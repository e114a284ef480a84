/*
 * Hands out creation numbers and counts live objects in one tally for the whole process, guarded
 * by its mutex. Numbers are kept by kind alone, live counts by kind and pool, so unregisterObject
 * must be given the same pair as registerObject.
 */
#include "platform/d3d/core/ObjectId.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>

namespace platform::d3d {
namespace {

struct ObjectTally {
  std::mutex mutex;
  // Indexed by the kind's value, so kObjectKinds must cover every enumerator.
  std::array<int, kObjectKinds> lastNumber{};
  std::map<std::pair<int, int>, int> live;
};

ObjectTally& objectTally() {
  static ObjectTally tally;
  return tally;
}

}  // namespace

const char* kindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Direct3D:
      return "Direct3D";
    case ObjectKind::Device:
      return "Device";
    case ObjectKind::Texture:
      return "Texture";
    case ObjectKind::Surface:
      return "Surface";
    case ObjectKind::VertexBuffer:
      return "VertexBuffer";
    case ObjectKind::Query:
      return "Query";
    case ObjectKind::PixelShader:
      return "PixelShader";
  }
  return "?";
}

std::string objectName(const ObjectId& id) {
  return std::string(kindName(id.kind)) + "#" + std::to_string(id.number);
}

ObjectId registerObject(ObjectKind kind, int pool) {
  ObjectTally& tally = objectTally();
  std::lock_guard lock(tally.mutex);
  ++tally.live[{static_cast<int>(kind), pool}];
  // Incremented before use, so 0 is never given out. The lock is still held here, so two threads
  // cannot get the same number for a kind.
  return {kind, ++tally.lastNumber[static_cast<int>(kind)]};
}

void unregisterObject(ObjectKind kind, int pool) {
  ObjectTally& tally = objectTally();
  std::lock_guard lock(tally.mutex);
  auto found = tally.live.find({static_cast<int>(kind), pool});
  // An entry goes when its count reaches 0, and an unknown pair is ignored, so a count never turns
  // negative.
  if (found != tally.live.end() && --found->second == 0) tally.live.erase(found);
}

int liveObjectCount(ObjectKind kind, int pool) {
  ObjectTally& tally = objectTally();
  std::lock_guard lock(tally.mutex);
  auto found = tally.live.find({static_cast<int>(kind), pool});
  return found == tally.live.end() ? 0 : found->second;
}

void restartObjectNumbering() {
  ObjectTally& tally = objectTally();
  std::lock_guard lock(tally.mutex);
  // Live counts stay as they are. Objects still alive keep their numbers, so a new object can
  // share a name with an older one.
  tally.lastNumber.fill(0);
}

}  // namespace platform::d3d

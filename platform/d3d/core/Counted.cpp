/*
 * Keeps two atomic counts per object: the application's references, and a total that also takes in
 * the runtime's. The object deletes itself when the total reaches zero, whichever side lets go
 * last.
 */
#include "platform/d3d/core/Counted.h"

namespace platform::d3d {

Counted::Counted(ObjectKind kind, int pool, ULONG applicationRefs)
    : mApplication(applicationRefs),
      mTotal(applicationRefs),
      mId(registerObject(kind, pool)),
      mPool(pool) {}

Counted::~Counted() { unregisterObject(mId.kind, mPool); }

ULONG Counted::addRef() {
  // The total goes up first, so it does not lag behind the application's count.
  mTotal.fetch_add(1, std::memory_order_relaxed);
  return mApplication.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG Counted::release() {
  ULONG left = mApplication.load(std::memory_order_relaxed);
  // A release beyond the last reference changes nothing.
  while (left > 0 && !mApplication.compare_exchange_weak(left, left - 1, std::memory_order_acq_rel))
    ;
  if (left == 0) return 0;
  if (left == 1) {
    // Kept alive while the object lets go of what it holds.
    mTotal.fetch_add(1, std::memory_order_relaxed);
    onApplicationReleased();
    dropOne();
  }
  dropOne();
  return left - 1;
}

void Counted::holdInternally() { mTotal.fetch_add(1, std::memory_order_relaxed); }

void Counted::dropInternal() { dropOne(); }

void Counted::dropOne() {
  // fetch_sub answers the old value, so 1 means this was the last reference.
  if (mTotal.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  beforeDelete();
  delete this;
}

}  // namespace platform::d3d

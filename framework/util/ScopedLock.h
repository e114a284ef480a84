// Holds a lock for the length of a scope: acquired on construction, released at its end.
#pragma once

#include "engine/core/KSysLock.h"

namespace Plumo {

class ScopedLock {
 public:
  explicit ScopedLock(KSysLock* lock) : mLock(lock) {
    if (mLock) mLock->acquire();
  }
  explicit ScopedLock(KSysLock& lock) : ScopedLock(&lock) {}
  ~ScopedLock() {
    if (mLock) mLock->release();
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  KSysLock* mLock;
};

}  // namespace Plumo

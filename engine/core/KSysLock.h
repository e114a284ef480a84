// A re-entrant lock without time-out (a critical section): acquire and release pair on one thread.
#pragma once

#include "engine/core/KObjectBase.h"
#include "platform/win32/Kernel32.h"

class KSysLock : public KObjectBase {
 public:
  KSysLock() { InitializeCriticalSection(&mSection); }
  ~KSysLock() override { DeleteCriticalSection(&mSection); }
  KSysLock(const KSysLock&) = delete;
  KSysLock& operator=(const KSysLock&) = delete;

  void acquire() { EnterCriticalSection(&mSection); }
  void release() { LeaveCriticalSection(&mSection); }

 private:
  CRITICAL_SECTION mSection;
};

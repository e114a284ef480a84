// A thread that starts at once and runs one function with two arguments. Its destruction waits
// until the function has returned, so the owner must first make it return.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/KObjectBase.h"
#include "platform/win32/Win32Types.h"

// Pointer-sized, so that a thread can be handed an object.
using KSysThreadArg = std::intptr_t;
using KSysThreadFunction = void (*)(KSysThreadArg first, KSysThreadArg second);

class KSysThread : public KObjectBase {
 public:
  KSysThread(KSysThreadFunction function, KSysThreadArg first, KSysThreadArg second);
  ~KSysThread() override;
  KSysThread(const KSysThread&) = delete;
  KSysThread& operator=(const KSysThread&) = delete;

  // -1 lowest, 0 normal, 1 highest; other values change nothing.
  void setPriority(int priority);
  void wait();
  bool isDone() const { return mDone; }

 private:
  static DWORD threadEntry(void* self);

  HANDLE mThread = nullptr;
  KSysThreadFunction mFunction;
  KSysThreadArg mFirst;
  KSysThreadArg mSecond;
  std::atomic<bool> mDone{false};
};

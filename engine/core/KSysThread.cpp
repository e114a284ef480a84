/*
 * Runs the function on a Windows thread and makes destruction wait for it, since the thread uses
 * this object until it ends.
 */
#include "engine/core/KSysThread.h"

#include "platform/win32/Kernel32.h"

KSysThread::KSysThread(KSysThreadFunction function, KSysThreadArg first, KSysThreadArg second)
    : mFunction(function), mFirst(first), mSecond(second) {
  // Started after the initialisers, because the thread may read the members before CreateThread
  // returns.
  mThread = CreateThread(nullptr, 0, &KSysThread::threadEntry, this, 0, nullptr);
}

KSysThread::~KSysThread() {
  if (!mThread) return;
  WaitForSingleObject(mThread, INFINITE);
  CloseHandle(mThread);
}

DWORD KSysThread::threadEntry(void* self) {
  auto* thread = static_cast<KSysThread*>(self);
  if (thread->mFunction) thread->mFunction(thread->mFirst, thread->mSecond);
  // Set once the function has returned, so isDone can be true slightly before the thread itself
  // ends.
  thread->mDone = true;
  return 0;
}

void KSysThread::setPriority(int priority) {
  if (!mThread) return;
  switch (priority) {
    case -1:
      SetThreadPriority(mThread, THREAD_PRIORITY_LOWEST);
      break;
    case 0:
      SetThreadPriority(mThread, THREAD_PRIORITY_NORMAL);
      break;
    case 1:
      SetThreadPriority(mThread, THREAD_PRIORITY_HIGHEST);
      break;
    default:
      break;
  }
}

void KSysThread::wait() {
  if (mThread) WaitForSingleObject(mThread, INFINITE);
}

// The counting shared by every runtime object. The application's references and the runtime's own
// (a device's bindings, a child keeping its device) are counted apart: the object lives while
// either is held, and AddRef and Release answer with the application's count alone.
#pragma once

#include <atomic>
#include <memory>

#include "platform/d3d/core/ObjectId.h"

namespace platform::d3d {

// The interface object a runtime hands out for a core object (a Direct3D 9 or 8 class). The core
// object owns it, so it lives exactly as long.
class Face {
 public:
  virtual ~Face() = default;
};

class Counted {
 public:
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  virtual ULONG addRef();
  virtual ULONG release();
  virtual ULONG applicationRefs() const { return mApplication.load(std::memory_order_acquire); }

  // The runtime's own references.
  virtual void holdInternally();
  virtual void dropInternal();

  const ObjectId& id() const { return mId; }
  int pool() const { return mPool; }

  Face* face() const { return mFace.get(); }
  void setFace(std::unique_ptr<Face> face) { mFace = std::move(face); }

 protected:
  // Starts with the application's references given (a device's own surfaces start with none).
  Counted(ObjectKind kind, int pool, ULONG applicationRefs = 1);
  virtual ~Counted();

  // The application let go of its last reference; the runtime's may remain.
  virtual void onApplicationReleased() {}
  // The last reference went: the whole object still exists, on whichever thread released it.
  virtual void beforeDelete() {}

 private:
  void dropOne();

  std::atomic<ULONG> mApplication;
  std::atomic<ULONG> mTotal;
  ObjectId mId;
  int mPool;
  std::unique_ptr<Face> mFace;
};

// Holds one of the runtime's own references; empty or one object.
template <class T>
class InternalRef {
 public:
  InternalRef() = default;
  InternalRef(const InternalRef&) = delete;
  InternalRef& operator=(const InternalRef&) = delete;
  ~InternalRef() { reset(); }

  T* get() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  T* operator->() const { return mObject; }

  void reset(T* object = nullptr) {
    if (object == mObject) return;
    if (object) object->holdInternally();
    T* old = mObject;
    mObject = object;
    if (old) old->dropInternal();
  }

 private:
  T* mObject = nullptr;
};

}  // namespace platform::d3d

// A counted entry of a shared cache and the handle that names it: while a handle exists, its
// entry stays in the cache. The cache owns the items.
#pragma once

#include <cstdint>

namespace Plumo {

template <class T>
class SharedItem {
 public:
  explicit SharedItem(T* item = nullptr) : mItem(item) {}
  virtual ~SharedItem() = default;

  T* mItem;
  std::int32_t mRefCount = 0;
};

template <class T>
class SharedItemRef {
 public:
  SharedItemRef() = default;
  explicit SharedItemRef(SharedItem<T>* entry) : mEntry(entry) {
    if (mEntry) ++mEntry->mRefCount;
  }
  SharedItemRef(const SharedItemRef& other) : mEntry(other.mEntry), mPlain(other.mPlain) {
    if (mEntry) ++mEntry->mRefCount;
  }
  SharedItemRef& operator=(const SharedItemRef& other) {
    if (this == &other) return *this;
    Release();
    mEntry = other.mEntry;
    if (mEntry) ++mEntry->mRefCount;
    return *this;
  }
  virtual ~SharedItemRef() { Release(); }

  void Release() {
    if (mOwnsPlain) delete mPlain;
    mPlain = nullptr;
    mOwnsPlain = false;
    if (mEntry) --mEntry->mRefCount;
    mEntry = nullptr;
  }
  T* Get() const { return mPlain ? mPlain : mEntry ? mEntry->mItem : nullptr; }

 private:
  SharedItem<T>* mEntry = nullptr;
  T* mPlain = nullptr;
  bool mOwnsPlain = false;
};

}  // namespace Plumo

// Intrusive process-wide lists: one per listed class. A member joins its class's list in its
// constructor and leaves it in its destructor; the window walks the lists to free or remake device
// resources.
#pragma once

#include <mutex>

class KObjectListable {
 public:
  KObjectListable* mNextListable = nullptr;
  KObjectListable* mPrevListable = nullptr;
};

template <class T>
class KList {
 public:
  virtual ~KList() = default;

  // The list lives for the whole process, so members destroyed at exit can still leave it.
  static KList& instance() {
    static KList* list = new KList;
    return *list;
  }

  void append(T* member) {
    std::lock_guard lock(mMutex);
    KObjectListable* node = member;
    node->mPrevListable = mLast;
    node->mNextListable = nullptr;
    if (mLast)
      mLast->mNextListable = node;
    else
      mFirst = node;
    mLast = node;
    ++mCount;
  }

  void remove(T* member) {
    std::lock_guard lock(mMutex);
    KObjectListable* node = member;
    if (!contains(node)) return;
    if (node->mPrevListable)
      node->mPrevListable->mNextListable = node->mNextListable;
    else
      mFirst = node->mNextListable;
    if (node->mNextListable)
      node->mNextListable->mPrevListable = node->mPrevListable;
    else
      mLast = node->mPrevListable;
    node->mNextListable = node->mPrevListable = nullptr;
    --mCount;
  }

  int getCount() const { return mCount; }
  T* getFirst() const { return static_cast<T*>(mFirst); }
  T* getLast() const { return static_cast<T*>(mLast); }
  static T* getNext(T* member) {
    return static_cast<T*>(static_cast<KObjectListable*>(member)->mNextListable);
  }

  // Calls fn on each member in list order; fn may not add or remove members.
  template <class Fn>
  void forEach(Fn fn) {
    std::lock_guard lock(mMutex);
    for (KObjectListable* node = mFirst; node; node = node->mNextListable)
      fn(static_cast<T*>(node));
  }

 private:
  bool contains(const KObjectListable* node) const {
    return node->mPrevListable || node->mNextListable || mFirst == node;
  }

  std::recursive_mutex mMutex;
  int mCount = 0;
  KObjectListable* mFirst = nullptr;
  KObjectListable* mLast = nullptr;
};

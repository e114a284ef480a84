// Counted references to the items a cache shares (images, fonts), and the table such a cache
// keeps its entries in. Any thread may ask for items; the table's lock is never held while an
// item is made.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/KSysLock.h"
#include "framework/util/ScopedLock.h"

namespace Plumo {

template <class T>
class SharedItemRef;
template <class T>
class SharedItemTable;

// One cache entry: the item (owned by the cache) and the references that count it. A bit above
// the count marks an entry its table has let go of while references still held it;
// whichever of the table and the last reference comes second frees it.
template <class T>
class SharedItem {
 public:
  explicit SharedItem(T* item = nullptr) : mItem(item) {}
  // The item is not touched here: the table or the last reference destroys it.
  virtual ~SharedItem() = default;
  SharedItem(const SharedItem&) = delete;
  SharedItem& operator=(const SharedItem&) = delete;

  T* GetItem() const { return mItem.load(std::memory_order_acquire); }
  std::int32_t GetRefCount() const {
    return mRefCount.load(std::memory_order_acquire) & kCountMask;
  }
  // False while the thread that made the entry is still making its item.
  bool IsReady() const { return mReady.load(std::memory_order_acquire); }

 private:
  friend class SharedItemRef<T>;
  friend class SharedItemTable<T>;

  static constexpr std::int32_t kDetached = 0x40000000;
  static constexpr std::int32_t kCountMask = kDetached - 1;

  // Only from a count of at least 1, or under the table's lock.
  void AddRef() { mRefCount.fetch_add(1, std::memory_order_relaxed); }

  void Release() {
    const std::int32_t before = mRefCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == (kDetached | 1)) Free(this);
  }

  // The table lets go of the entry (its lock held, the entry out of its map).
  void Detach() {
    const std::int32_t before = mRefCount.fetch_or(kDetached, std::memory_order_acq_rel);
    if ((before & kCountMask) == 0) Free(this);
  }

  // Out of line: only entries a table made come here.
  [[gnu::noinline]] static void Free(SharedItem* entry) {
    delete entry->mItem.exchange(nullptr, std::memory_order_acq_rel);
    delete entry;
  }

  std::atomic<T*> mItem;
  std::atomic<bool> mReady{false};

 public:
  // The references' count, and the detached bit above it.
  std::atomic<std::int32_t> mRefCount{0};
};

// A counted handle on a cache entry, or on a plain item given to it directly.
template <class T>
class SharedItemRef {
 public:
  SharedItemRef() = default;
  // One more count on an entry that no table keeps (the caller keeps it alive).
  explicit SharedItemRef(SharedItem<T>* entry) : mEntry(entry) {
    if (mEntry) mEntry->AddRef();
  }
  // A plain item, destroyed with this reference when it owns it.
  SharedItemRef(T* plain, bool ownsPlain) : mPlain(plain), mOwnsPlain(ownsPlain) {}
  SharedItemRef(const SharedItemRef& other) : mEntry(other.mEntry), mPlain(other.mPlain) {
    if (mEntry) mEntry->AddRef();
  }
  // Takes the other's entry; a plain item is not taken over.
  SharedItemRef& operator=(const SharedItemRef& other) {
    SharedItem<T>* entry = other.mEntry;
    if (entry) entry->AddRef();
    Release();
    mEntry = entry;
    return *this;
  }
  virtual ~SharedItemRef() { Release(); }

  // The plain item, else the entry's item, else none.
  T* Get() const {
    if (mPlain) return mPlain;
    return mEntry ? mEntry->GetItem() : nullptr;
  }
  SharedItem<T>* GetSharedItem() const { return mEntry; }

  // Lets go of the plain item and the entry; the reference is then empty.
  void Release() {
    if (mOwnsPlain) delete mPlain;
    mPlain = nullptr;
    mOwnsPlain = false;
    if (mEntry) mEntry->Release();
    mEntry = nullptr;
  }

 private:
  friend class SharedItemTable<T>;

  SharedItem<T>* mEntry = nullptr;
  T* mPlain = nullptr;
  bool mOwnsPlain = false;
};

// The entries of a cache by key (two wide strings, compared unit by unit). The lock covers
// finding, inserting, a count rising from 0, removing and purging; an item is made outside it by
// the thread that inserted its entry, and other threads asking for the key meanwhile wait for it.
template <class T>
class SharedItemTable {
 public:
  using Key = std::pair<std::wstring, std::wstring>;

  SharedItemTable() = default;
  ~SharedItemTable() { Purge(true); }
  SharedItemTable(const SharedItemTable&) = delete;
  SharedItemTable& operator=(const SharedItemTable&) = delete;

  // The reference to the key's entry. A new entry gets make() (an item or none) as its item;
  // wasNew tells whether this call inserted it.
  template <class Make>
  SharedItemRef<T> Get(const Key& key, Make&& make, bool* wasNew = nullptr) {
    SharedItemRef<T> ref;
    bool inserted = false;
    {
      ScopedLock hold(mLock);
      auto found = mEntries.find(key);
      if (found == mEntries.end()) {
        found = mEntries.emplace(key, new SharedItem<T>).first;
        inserted = true;
      }
      ref.mEntry = found->second;
      ref.mEntry->AddRef();
    }
    if (wasNew) *wasNew = inserted;
    if (inserted) {
      T* item = nullptr;
      try {
        item = make();
      } catch (...) {
        Publish(ref.mEntry, nullptr);
        throw;
      }
      Publish(ref.mEntry, item);
    } else {
      WaitReady(ref.mEntry);
    }
    return ref;
  }

  // Destroys the items of unreferenced entries (of every entry when forced) and removes those
  // entries. A referenced entry outlives a forced purge without its item.
  void Purge(bool force) {
    ScopedLock hold(mLock);
    for (auto it = mEntries.begin(); it != mEntries.end();) {
      SharedItem<T>* entry = it->second;
      if (entry->GetRefCount() == 0) {
        SharedItem<T>::Free(entry);
      } else if (force) {
        delete entry->mItem.exchange(nullptr, std::memory_order_acq_rel);
        entry->Detach();
      } else {
        ++it;
        continue;
      }
      it = mEntries.erase(it);
    }
  }

  // Removes the key's entry when its item is made and is none; references keep it until they let
  // go. False when there is no such entry.
  bool RemoveEmpty(const Key& key) {
    ScopedLock hold(mLock);
    auto found = mEntries.find(key);
    if (found == mEntries.end()) return false;
    SharedItem<T>* entry = found->second;
    if (!entry->IsReady() || entry->GetItem()) return false;
    mEntries.erase(found);
    entry->Detach();
    return true;
  }

  std::size_t GetEntryCount() {
    ScopedLock hold(mLock);
    return mEntries.size();
  }

  KSysLock& GetLock() { return mLock; }

 private:
  void Publish(SharedItem<T>* entry, T* item) {
    entry->mItem.store(item, std::memory_order_release);
    {
      std::lock_guard<std::mutex> wait(mWaitMutex);
      entry->mReady.store(true, std::memory_order_release);
    }
    mReadyChanged.notify_all();
  }

  void WaitReady(SharedItem<T>* entry) {
    if (entry->IsReady()) return;
    std::unique_lock<std::mutex> wait(mWaitMutex);
    mReadyChanged.wait(wait, [entry] { return entry->IsReady(); });
  }

  KSysLock mLock;
  std::map<Key, SharedItem<T>*> mEntries;
  std::mutex mWaitMutex;
  std::condition_variable mReadyChanged;
};

}  // namespace Plumo

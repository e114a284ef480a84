/*
 * Keeps decoded samples under the exact bytes of their files, in one list shared by the loading
 * threads and bounded by a byte budget. A hit moves its entry to the front and a store drops
 * entries from the back until the new one fits. Hashing runs before the mutex is taken, so only
 * list work holds up other threads.
 */
#include "engine/sound/KDecodedSamples.h"

#include <cstring>

namespace {

std::uint64_t hashBytes(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
  return hash ^ size;
}

std::size_t entryBytes(std::size_t fileSize, const KDecodedSample& sample) {
  // An entry owns a copy of the file besides the PCM, so both count against the limit.
  return fileSize + sample.pcm.size();
}

}  // namespace

KDecodedSamples& KDecodedSamples::instance() {
  static KDecodedSamples samples;
  return samples;
}

std::list<KDecodedSamples::Entry>::iterator KDecodedSamples::findLocked(const unsigned char* file,
                                                                        std::size_t size,
                                                                        std::uint64_t hash) {
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
    if (it->hash == hash && it->file.size() == size &&
        (size == 0 || std::memcmp(it->file.data(), file, size) == 0))
      return it;
  }
  return mEntries.end();
}

std::shared_ptr<const KDecodedSample> KDecodedSamples::find(const unsigned char* file,
                                                            std::size_t size) {
  if (file == nullptr) return nullptr;
  const std::uint64_t hash = hashBytes(file, size);
  std::lock_guard lock(mMutex);
  const auto it = findLocked(file, size, hash);
  if (it == mEntries.end()) return nullptr;
  // splice relinks the node without copying it, so the iterator still points at the entry for the
  // return below.
  mEntries.splice(mEntries.begin(), mEntries, it);
  ++mHits;
  return it->sample;
}

void KDecodedSamples::store(const unsigned char* file, std::size_t size,
                            std::shared_ptr<const KDecodedSample> sample) {
  if (file == nullptr || !sample) return;
  const std::size_t bytes = entryBytes(size, *sample);
  // Without this test an oversized sample would empty the whole list and still not fit.
  if (bytes > kByteLimit) return;
  const std::uint64_t hash = hashBytes(file, size);
  std::lock_guard lock(mMutex);
  if (findLocked(file, size, hash) != mEntries.end()) return;  // another thread was first
  while (!mEntries.empty() && mBytes + bytes > kByteLimit) {
    // The sizes are read before pop_back destroys the entry. With 30 MiB kept and 5 MiB coming,
    // entries go until at most 27 MiB remain.
    mBytes -= entryBytes(mEntries.back().file.size(), *mEntries.back().sample);
    mEntries.pop_back();
  }
  mEntries.push_front({hash, std::vector<unsigned char>(file, file + size), std::move(sample)});
  mBytes += bytes;
}

void KDecodedSamples::clear() {
  std::lock_guard lock(mMutex);
  mEntries.clear();
  mBytes = 0;
  mHits = 0;
}

std::size_t KDecodedSamples::hits() const {
  std::lock_guard lock(mMutex);
  return mHits;
}

std::size_t KDecodedSamples::keptBytes() const {
  std::lock_guard lock(mMutex);
  return mBytes;
}

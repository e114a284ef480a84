// Decoded Vorbis samples kept by the files' contents, so a sample loaded again (a table sound
// played anew) skips the decoder. Each load still makes its own voices. Shared by every thread
// that loads sounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/DSound.h"

struct KDecodedSample {
  WAVEFORMATEX format{};
  std::vector<unsigned char> pcm;
};

class KDecodedSamples {
 public:
  // The decoded bytes kept at most; the least recently used go first.
  static constexpr std::size_t kByteLimit = 32u * 1024u * 1024u;

  static KDecodedSamples& instance();

  // The sample decoded from exactly these file bytes, or null.
  std::shared_ptr<const KDecodedSample> find(const unsigned char* file, std::size_t size);
  void store(const unsigned char* file, std::size_t size,
             std::shared_ptr<const KDecodedSample> sample);
  void clear();

  std::size_t hits() const;
  std::size_t keptBytes() const;

 private:
  struct Entry {
    std::uint64_t hash;
    std::vector<unsigned char> file;  // compared in full: a hash alone could mix two sounds
    std::shared_ptr<const KDecodedSample> sample;
  };

  std::list<Entry>::iterator findLocked(const unsigned char* file, std::size_t size,
                                        std::uint64_t hash);

  mutable std::mutex mMutex;
  std::list<Entry> mEntries;  // most recently used first
  std::size_t mBytes = 0;
  std::size_t mHits = 0;
};

/*
 * Numbers sounds from one atomic counter: fetch_add returns the old value, so after SetCounter(0)
 * the next default-constructed entries get 0, 1, 2.
 */
#include "game/shell/SoundEntry.h"

std::atomic<std::int32_t> SoundEntry::sCounter{0};

SoundEntry::SoundEntry() : mSoundId(sCounter.fetch_add(1, std::memory_order_relaxed)) {}

SoundEntry::SoundEntry(std::int32_t soundId) : mSoundId(soundId) {}

void SoundEntry::SetCounter(std::int32_t value) {
  sCounter.store(value, std::memory_order_relaxed);
}

std::int32_t SoundEntry::Counter() { return sCounter.load(std::memory_order_relaxed); }

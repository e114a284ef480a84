// The records of the game's sound and music tables: one sound of the sound table, the client
// voices of one client type, and one music file.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// One game sound. A default-constructed entry takes the next number of the process-wide counter
// as its sound id; copies keep the id of their original.
struct SoundEntry {
  SoundEntry();
  // An entry with a fixed sound id; the counter is not touched.
  explicit SoundEntry(std::int32_t soundId);

  // The counter the next default-constructed entry takes its id from.
  static void SetCounter(std::int32_t value);
  static std::int32_t Counter();

  // Path relative to the program folder; the sound manager tries it as written, then with ".ogg"
  // and ".wav" appended.
  std::wstring mFile;
  // Read from the table and kept; loading and playing do not use them.
  double mVol = 0;
  double mM = 0;
  std::int32_t mT = 0;
  // Sample slot of the last load, -1 when none; written by the audio helper.
  std::int32_t mSampleId = -1;
  std::int32_t mSoundId = 0;

 private:
  static std::atomic<std::int32_t> sCounter;
};

// The voices of one client type: the entry's file is the type's folder followed by "/", and each
// phrase kind has its list of file names without their extension.
struct ClientVoiceEntry {
  static constexpr std::size_t kPhraseKinds = 7;

  SoundEntry mEntry;
  std::array<std::vector<std::string>, kPhraseKinds> mPhrases;
};

struct MusicEntry {
  std::wstring mFile;
  std::int32_t mMusicId = 0;
};

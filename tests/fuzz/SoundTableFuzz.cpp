// The sound table over arbitrary bytes: a fresh table reads them from memory, then sorts a few
// voice file names with the phrase names it read (no folder is walked).
#include <cstddef>
#include <cstdint>

#include "game/shell/SoundIds.h"
#include "game/shell/SoundTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SoundIds::ResetAll();
  Plumo::SoundTables tables;
  tables.ReadSoundTable(data, size);
  tables.mPhraseNamesInUse = tables.mPhraseNames;
  for (const char* name : {"happy1.wav", "greet_2.ogg", "a", "", "_x.ogg", "thanks"})
    tables.SortClientVoiceFile(name, false);
  for (const SoundEntry& entry : tables.mSoundList) {
    if (entry.mSoundId < 0 || entry.mSoundId >= static_cast<std::int32_t>(SoundIds::kKeyCount))
      __builtin_trap();
  }
  return 0;
}

// The game's sound tables: the 58 entries of the sound table with the sound list the audio helper
// searches, the client voice inputs and the client voice table built from them, and the music
// list. All are filled once on the loading thread and only read afterwards (sample ids aside).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/SoundEntry.h"
#include "game/shell/SoundIds.h"

namespace Plumo {

class XMLParser;

class SoundTables {
 public:
  static constexpr const char* kSoundTablePath = "data/properties/sound.xml";
  static constexpr std::size_t kClientTypes = 14;

  // The entries take the sound ids 0 to 57 in key order; the counter goes on from 58.
  SoundTables();

  // Reads data/properties/sound.xml; a file that cannot be read changes nothing.
  void ReadSoundTable();
  // The same from text in memory, as the file of these bytes would be read.
  void ReadSoundTable(const std::uint8_t* bytes, std::size_t size);
  // The music list: the level tracks 0 to 7, the main menu 9, the map 10, the comics 11.
  void MusicInit();
  // One client voice record per client type folder (at most 14); the number of voice files seen
  // goes through fileCount when it is not null.
  void LoadClientVoices(std::int32_t* fileCount);
  // The folder walk's callback: sorts one file into the list of the first phrase kind it names.
  // Always true.
  bool SortClientVoiceFile(const std::string& name, bool isDirectory);
  // The counter back to 0, the table, then the client voices (so they take the ids 0 to 13).
  void SoundsInit();

  // The entry of the key with that index (0..57).
  SoundEntry& Entry(std::size_t index) { return mSoundEntries.at(index); }

  std::array<SoundEntry, SoundIds::kKeyCount> mSoundEntries;
  // Names of the seven phrase kinds (more when the file repeats "Clients"; only seven are used).
  std::vector<std::string> mPhraseNames;
  std::vector<std::string> mClientTypeFolders;
  double mClientVoiceVolume = 0;
  std::vector<ClientVoiceEntry> mClientVoiceTable;
  std::vector<SoundEntry> mSoundList;
  std::vector<MusicEntry> mMusicList;

  // Working fields of the client voice scan.
  std::wstring mScanFolder;
  std::int32_t mScanFileCount = 0;
  std::array<std::vector<std::string>, ClientVoiceEntry::kPhraseKinds> mPhraseListsInProgress;
  std::vector<std::string> mPhraseNamesInUse;

 private:
  void ReadItems(XMLParser& reader);
};

}  // namespace Plumo

/*
 * Fills the sound, client voice and music tables. ReadItems walks the XML elements: Sfx keys
 * update their numbered entry and are copied to the sound list, while the elements directly under
 * Sounds supply the voice folders, phrase names and volume. LoadClientVoices needs those inputs,
 * so the table has to be read first, as SoundsInit does. It walks each folder with a callback that
 * sorts file names into working lists, then stores them as one record per type. The lists are
 * appended to and not cleared, so each filling step is meant to run once.
 */
#include "game/shell/SoundTables.h"

#include <algorithm>
#include <utility>

#include "engine/core/KMiscTools.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLElement.h"
#include "framework/xml/XMLParser.h"

namespace Plumo {

namespace {

// Sections are compared as whole paths, so an Sfx key is not also taken for an element directly
// under Sounds.
constexpr wchar_t kSfxSection[] = L"Volumes/Sounds/Sfx";
constexpr wchar_t kSoundsSection[] = L"Volumes/Sounds";
// The position here is the phrase kind, the index used for mPhraseNames and for a record's
// mPhrases.
constexpr const wchar_t* kPhraseAttributes[ClientVoiceEntry::kPhraseKinds] = {
    L"greet_str", L"meh_str",  L"decide_str",  L"lose_patience_str",
    L"happy_str", L"wait_str", L"thankful_str"};
// The engine's folder walk takes paths of up to 259 bytes including its "/*.*" pattern.
constexpr std::size_t kLongestFolder = 255;

// A missing attribute and an empty one look the same to the caller.
std::wstring Attribute(const XMLElement& element, const wchar_t* name) {
  const auto found = element.attributes.find(name);
  return found == element.attributes.end() ? std::wstring() : found->second;
}

// The reset makes missing or unreadable text count as 0, whatever the conversion left in value.
double DecimalAttribute(const XMLElement& element, const wchar_t* name) {
  double value = 0;
  if (!StringToDouble(Attribute(element, name), value)) value = 0;
  return value;
}

// The counter must be zeroed before the array is built, hence a function used as the member's
// initializer: the 58 default-constructed elements then take 0 to 57 in order.
std::array<SoundEntry, SoundIds::kKeyCount> NumberedEntries() {
  SoundEntry::SetCounter(0);
  return {};
}

// Adapts the plain function pointer of the walk to the member function; userData must be the
// SoundTables given to enumerateFolder. A null name becomes an empty one, which is skipped.
bool SortCallback(const char* name, bool isFolder, void* userData) {
  return static_cast<SoundTables*>(userData)->SortClientVoiceFile(name ? name : "", isFolder);
}

}  // namespace

SoundTables::SoundTables() : mSoundEntries(NumberedEntries()) {}

void SoundTables::ReadSoundTable() {
  XMLParser reader;
  if (!reader.OpenFile(std::string(kSoundTablePath)) || reader.HasFailed()) return;
  ReadItems(reader);
}

void SoundTables::ReadSoundTable(const std::uint8_t* bytes, std::size_t size) {
  XMLParser reader;
  if (!reader.OpenData(bytes, size, L"sound.xml") || reader.HasFailed()) return;
  ReadItems(reader);
}

void SoundTables::ReadItems(XMLParser& reader) {
  XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != XMLElement::TYPE_START) continue;
    if (element.section == kSfxSection) {
      const std::int32_t key = SoundIds::FindKey(element.value.c_str());
      // A key without a variable is ignored and gets no place in the sound list.
      if (key < 0) continue;
      SoundEntry& entry = Entry(static_cast<std::size_t>(key));
      entry.mFile = Attribute(element, L"file");
      entry.mVol = DecimalAttribute(element, L"vol");
      entry.mM = DecimalAttribute(element, L"m");
      std::int32_t t = 0;
      if (!StringToInt(Attribute(element, L"t"), t)) t = 0;
      entry.mT = t;
      *SoundIds::Variable(static_cast<std::size_t>(key)) = entry.mSoundId;
      // The list gets a copy with the same sound id, so later changes to one, such as a sample id,
      // do not show in the other.
      mSoundList.push_back(entry);
    } else if (element.section == kSoundsSection) {
      if (element.value == L"ClientTypes") {
        // Missing types are stored as empty names, so that Type_n stays at index n - 1.
        for (int n = 1; n <= static_cast<int>(kClientTypes); ++n) {
          const std::wstring name = StrFormat(L"Type_%d", n);
          mClientTypeFolders.push_back(WStringToString(Attribute(element, name.c_str())));
        }
      } else if (element.value == L"Clients") {
        for (const wchar_t* name : kPhraseAttributes)
          mPhraseNames.push_back(WStringToString(Attribute(element, name)));
        mClientVoiceVolume = DecimalAttribute(element, L"volume");
      }
    }
  }
}

void SoundTables::MusicInit() {
  // Ids are not list positions: 8 is left out, so the main menu track is at position 8 with id 9.
  static constexpr std::pair<const wchar_t*, std::int32_t> kMusic[] = {
      {L"data/music/track_1.mp3", 0},  {L"data/music/track_2.mp3", 1},
      {L"data/music/track_3.mp3", 2},  {L"data/music/track_4.mp3", 3},
      {L"data/music/track_5.mp3", 4},  {L"data/music/track_6.mp3", 5},
      {L"data/music/track_7.mp3", 6},  {L"data/music/track_8.mp3", 7},
      {L"data/music/mainmenu.mp3", 9}, {L"data/music/world_map.mp3", 10},
      {L"data/music/comics.mp3", 11}};
  for (const auto& [file, id] : kMusic) mMusicList.push_back(MusicEntry{file, id});
}

void SoundTables::LoadClientVoices(std::int32_t* fileCount) {
  std::int32_t total = 0;
  // A repeated ClientTypes element appends 14 more folders; the cap ignores them.
  const std::size_t types = std::min(kClientTypes, mClientTypeFolders.size());
  for (std::size_t i = 0; i < types; ++i) {
    // The callback fills these shared fields, so they are emptied for each type; otherwise one
    // type's phrases would carry over into the next.
    for (auto& list : mPhraseListsInProgress) list.clear();
    mPhraseNamesInUse = mPhraseNames;
    const std::string& folder = mClientTypeFolders[i];
    mScanFolder = StringToWString(folder);
    mScanFileCount = 0;
    // A name the walk would cut short or end early is not walked at all, nor an empty one (it
    // would walk the root folder).
    const bool walkable = !folder.empty() && folder.size() <= kLongestFolder &&
                          folder.find('\0') == std::string::npos;
    if (walkable) KMiscTools::enumerateFolder(folder.c_str(), SortCallback, this);
    total += mScanFileCount;

    // Takes one sound id from the counter. The record is stored even when the folder was not
    // walked, which keeps table index and client type in step.
    ClientVoiceEntry voices;
    voices.mEntry.mFile = mScanFolder + L"/";
    voices.mEntry.mVol = mClientVoiceVolume;
    voices.mPhrases = mPhraseListsInProgress;
    mClientVoiceTable.push_back(std::move(voices));
  }
  if (fileCount) *fileCount = total;
}

bool SoundTables::SortClientVoiceFile(const std::string& name, bool isDirectory) {
  if (isDirectory || name.empty() || name[0] == '.' || name[0] == '_') return true;
  // Counted before the matching, so the total includes files that end up in no list.
  ++mScanFileCount;
  const std::size_t kinds = std::min(mPhraseNamesInUse.size(), ClientVoiceEntry::kPhraseKinds);
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    const std::string& phrase = mPhraseNamesInUse[kind];
    // An empty phrase name (a missing attribute) names no file.
    if (phrase.empty()) continue;
    // Only the first occurrence is looked at. With the phrases "happy" and "wait",
    // "happy_wait1.ogg" is passed over for "happy", as '_' follows it, and is stored as
    // "happy_wait1" under "wait".
    const std::size_t at = name.find(phrase);
    if (at == std::string::npos) continue;
    const std::size_t after = at + phrase.size();
    if (after < name.size() && name[after] == '_') continue;
    // Only a name with a ".xyz" extension and something before it is stored.
    if (name.size() >= 5 && name[name.size() - 4] == '.')
      mPhraseListsInProgress[kind].push_back(name.substr(0, name.size() - 4));
    // The first matching kind claims the file, even if its extension kept it from being stored.
    break;
  }
  return true;
}

void SoundTables::SoundsInit() {
  // Reading the table only copies entries and uses up no ids, so the voice records start at 0.
  // Their ids overlap those of the sound table.
  SoundEntry::SetCounter(0);
  ReadSoundTable();
  std::int32_t fileCount = 0;
  LoadClientVoices(&fileCount);
}

}  // namespace Plumo

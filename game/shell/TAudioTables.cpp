// The audio helper's look-ups in the game application's sound list, client voice table and
// music list, and its load step.
#include <cstddef>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/util/Random.h"
#include "framework/util/StringUtils.h"
#include "game/shell/GameApp.h"
#include "game/shell/TAudio.h"

namespace {

// Null when there is no application or it is not a GameApp; the look-ups below then find nothing.
Plumo::GameApp* gameApp() { return dynamic_cast<Plumo::GameApp*>(Plumo::gApp); }

}  // namespace

std::int32_t TAudio::LoadTableSound(std::int32_t soundId) {
  Plumo::GameApp* game = gameApp();
  if (!game) return -1;
  // The entry is taken by reference, because the new sample id is stored in the game's own list.
  // The first match ends the search even if its load leaves the sample at -1, so later entries
  // with the same sound id are not reached.
  for (SoundEntry& entry : game->GetSoundList()) {
    if (entry.mSoundId != soundId) continue;
    std::int32_t sample = -1;
    game->LoadSoundEntry(&sample, entry);
    entry.mSampleId = sample;
    return sample;
  }
  return -1;
}

std::int32_t TAudio::LoadClientVoice(std::int32_t clientType, std::int32_t phraseKind) {
  Plumo::GameApp* game = gameApp();
  if (!game) return -1;
  std::vector<ClientVoiceEntry>& voices = game->GetClientVoiceTable();
  // Checked before drawing: an unknown type or kind, or an empty list, loads nothing.
  if (clientType < 0 || static_cast<std::size_t>(clientType) >= voices.size()) return -1;
  if (phraseKind < 0 || static_cast<std::size_t>(phraseKind) >= ClientVoiceEntry::kPhraseKinds)
    return -1;
  ClientVoiceEntry& record = voices[static_cast<std::size_t>(clientType)];
  const std::vector<std::string>& files = record.mPhrases[static_cast<std::size_t>(phraseKind)];
  if (files.empty()) return -1;
  const std::size_t pick =
      static_cast<std::size_t>(Plumo::RandRange(static_cast<std::uint32_t>(files.size())));
  // A copy, because the picked name is appended to the path. Appending to the record itself would
  // make the names pile up: after "a" and then "b", the path would end in "ab".
  SoundEntry voice = record.mEntry;
  voice.mFile += Plumo::StringToWString(files[pick]);
  std::int32_t sample = -1;
  game->LoadSoundEntry(&sample, voice);
  // One sample id is kept per client type, so a voice of another phrase kind overwrites it.
  record.mEntry.mSampleId = sample;
  return sample;
}

std::wstring TAudio::MusicPath(std::int32_t musicId) const {
  Plumo::GameApp* game = gameApp();
  if (!game) return {};
  for (const MusicEntry& music : game->GetMusicList())
    if (music.mMusicId == musicId) return music.mFile;
  return {};
}

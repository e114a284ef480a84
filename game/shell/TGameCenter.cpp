/*
 * Settles which player is current at start-up and brings that player's volumes into force. The
 * constructor only looks at the saved last user; when there is one, Update has nothing further to
 * do. Otherwise the first Update picks a name from the user list or falls back to the default one,
 * and ApplyUserVolumes loads that profile or registers a new player. The profile store works on
 * one current user at a time, so the order of load, create and save calls matters.
 */
#include "game/shell/TGameCenter.h"

#include <cstdint>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr wchar_t kLastUserSetting[] = L"Last_User";

struct VolumeKey {
  const wchar_t* key;
  std::int32_t value;
};
// The profile's volumes with their defaults, which are also a new player's values.
constexpr VolumeKey kMusic = {L"MUSIC_VOLUME", 25};
constexpr VolumeKey kSound = {L"SOUND_VOLUME", 100};
constexpr VolumeKey kLocalSound = {L"LOCAL_SOUND_VOLUME", 50};
constexpr VolumeKey kVoice = {L"VOICE_VOLUME", 50};
// A new player's application volumes.
constexpr std::int32_t kNewMusic = 50;
constexpr std::int32_t kNewSfx = 100;
constexpr std::int32_t kNewVoice = 50;
constexpr std::int32_t kNewLocalSound = 50;
// On the 0 to 1 scale of TAudio, where 0.25 matches the 25 stored in the profile; the
// application's volumes are whole numbers up to 100.
constexpr double kNewAudioMusic = 0.25;

// Without an application or settings the result is empty, which counts as having no last user.
std::wstring lastUserSetting() {
  PlumoProperties* settings = gApp ? gApp->GetSettingsProperties() : nullptr;
  return settings ? settings->GetString(kLastUserSetting) : std::wstring();
}

void setAudioMusicVolume(double volume) {
  if (TAudio* audio = TInstances::Instance().Audio) audio->SetMusicVolume(volume);
}

}  // namespace

TGameCenter::TGameCenter() : TGameCenter(GamePlay::Profile::Instance()) {}

// The store is held by reference and must outlive this object.
TGameCenter::TGameCenter(GamePlay::Profile& profile) : mProfile(profile) {
  TInstances::Instance().GameCenter = this;
  // A user-writable value: only its emptiness decides anything here.
  const std::wstring lastUser = lastUserSetting();
  mPendingVolumes = lastUser.empty();
  mUserName = mPendingVolumes ? kNoUserName : WStringToString(lastUser);
}

TGameCenter::~TGameCenter() {
  if (TInstances::Instance().GameCenter == this) TInstances::Instance().GameCenter = nullptr;
}

void TGameCenter::Update() {
  Tick();
  if (!mPendingVolumes) return;
  // Cleared before the work, so the volumes are applied once and later updates stop at the check
  // above.
  mPendingVolumes = false;
  if (mUserName == kNoUserName) {
    mListedName = ListedPlayer();
    mUserName = mListedName.empty() ? std::string(kDefaultUserName) : WStringToString(mListedName);
  }
  ApplyUserVolumes();
}

// Settings that lost their last user leave the players on disk: the list's last user, else its
// first.
std::wstring TGameCenter::ListedPlayer() {
  const std::wstring last = mProfile.GetLastUserName();
  if (!last.empty() && mProfile.UserExists(last)) return last;
  // The user list is itself stored as a user, and it has to be the loaded one before its names are
  // asked for. It stays loaded afterwards, until ApplyUserVolumes loads the player.
  mProfile.LoadUser(GamePlay::Profile::kUsersName);
  const std::vector<std::wstring> names = mProfile.GetUserNames();
  return names.empty() ? std::wstring() : names.front();
}

void TGameCenter::ApplyUserVolumes() {
  // A listed name stays wide: it may hold any character.
  const std::wstring name = mListedName.empty() ? StringToWString(mUserName) : mListedName;
  if (mProfile.LoadUser(name)) {
    const std::int32_t music = mProfile.GetInteger(kMusic.key, kMusic.value);
    // The profile holds whole percentages: 25 goes to the audio helper as 0.25 and to the
    // application as 25.
    setAudioMusicVolume(music / 100.0);
    if (gApp) {
      gApp->SetMusicVolume(music);
      gApp->SetSfxVolume(mProfile.GetInteger(kSound.key, kSound.value));
      gApp->SetLocalSoundVolume(mProfile.GetInteger(kLocalSound.key, kLocalSound.value));
      gApp->SetVoiceVolume(mProfile.GetInteger(kVoice.key, kVoice.value));
    }
  } else {
    RegisterNewUser(name);
  }
  if (gApp) gApp->WriteSettings();
}

// Works in two steps on the store's current user. First the user list is loaded or created, gains
// an entry from the player's name to a new file name, and is saved. Only then is the player
// created, so that the volumes set next land in the player's profile and not in the list.
void TGameCenter::RegisterNewUser(const std::wstring& name) {
  const std::wstring users = GamePlay::Profile::kUsersName;
  if (!mProfile.LoadUser(users)) mProfile.CreateUser(users);
  mProfile.SetUserName(users);
  mProfile.SetString(name, mProfile.MakeUserFileName());
  mProfile.SaveUser();
  mProfile.CreateUser(name);
  for (const VolumeKey& volume : {kMusic, kSound, kLocalSound, kVoice})
    mProfile.SetInteger(volume.key, volume.value);
  setAudioMusicVolume(kNewAudioMusic);
  if (!gApp) return;
  gApp->SetMusicVolume(kNewMusic);
  gApp->SetSfxVolume(kNewSfx);
  gApp->SetVoiceVolume(kNewVoice);
  gApp->SetLocalSoundVolume(kNewLocalSound);
}

}  // namespace Plumo

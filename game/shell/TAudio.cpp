/*
 * Turns sound requests into sample ids for the application's sound manager and music ids into file
 * paths for its music manager, and does without either when it is absent. A table sound is loaded
 * first and the resulting sample id is then played, while a plain sample id goes straight through.
 * Volume changes of the file music come back through callbacks that find this object in the
 * registry. The fade speeds are read from the settings file just before the first music call that
 * needs them.
 */
#include "game/shell/TAudio.h"

#include <cmath>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/MusicSoundBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"
#include "game/data/Profile.h"
#include "game/shell/MusicVolumeKey.h"
#include "game/shell/TInstances.h"

namespace {

constexpr std::int32_t kPlayGap = 0;
constexpr std::int32_t kDefaultMusicVolume = 25;

bool hasSoundDevice() { return Plumo::gApp && !Plumo::gApp->IsSoundDisabled(); }

Plumo::MusicManager* musicManager() {
  return Plumo::gApp ? Plumo::gApp->GetMusicManager() : nullptr;
}

// A speed from the file; 0 or below (also a missing or unreadable value) keeps the current one,
// so that a fade always ends.
void readSpeed(const Plumo::XMLElement& element, const wchar_t* name, float& speed) {
  const auto it = element.attributes.find(name);
  double value = 0;
  if (it != element.attributes.end()) Plumo::StringToDouble(it->second, value);
  if (value > 0) speed = static_cast<float>(value);
}

}  // namespace

TAudio::TAudio(Plumo::PlumoAppBase*) {
  if (Plumo::gApp) mSoundManager = Plumo::gApp->GetSoundManager();
  Plumo::TInstances::Instance().Audio = this;
  // The callbacks outlive this constructor and may outlive the object, so they capture nothing.
  // The level callback looks the helper up at each call and does nothing once the registry entry
  // is null.
  if (Plumo::MusicManager* music = musicManager()) {
    // The file music's master fade reaches the game through the registry.
    music->SetLevelListener([](float level) {
      if (TAudio* audio = Plumo::TInstances::Instance().Audio) audio->SetMusicVolume(level);
    });
    // The profile is read at each call, so a changed volume setting counts from the next request
    // on.
    music->SetTargetProvider([] {
      return GamePlay::Profile::Instance().GetInteger(Plumo::kMusicVolumeKey, kDefaultMusicVolume);
    });
  }
}

TAudio::~TAudio() {
  // A helper made later may have taken over the registry entry; only this object's own entry is
  // cleared.
  if (Plumo::TInstances::Instance().Audio == this) Plumo::TInstances::Instance().Audio = nullptr;
}

std::int32_t TAudio::SampleToPlay(std::int32_t id, bool fromTable) {
  if (!fromTable) return id;
  if (!hasSoundDevice()) return -1;
  return LoadTableSound(id);
}

void TAudio::PlaySample(std::int32_t soundId, bool fromTable) {
  const std::int32_t sample = SampleToPlay(soundId, fromTable);
  if (mSoundManager)
    mSoundManager->PlaySample(static_cast<std::uint32_t>(sample), std::uint32_t{kPlayGap});
}

void TAudio::PlaySampleEx(std::int32_t id, bool fromTable) {
  // Checked before the id is resolved, so even a plain sample id is dropped without a device.
  if (!hasSoundDevice()) return;
  const std::int32_t sample = SampleToPlay(id, fromTable);
  if (mSoundManager) mSoundManager->PlayVoiceSample(static_cast<std::uint32_t>(sample));
}

bool TAudio::IsSamplePlaying(std::int32_t sampleId) {
  return mSoundManager && mSoundManager->IsSamplePlaying(static_cast<std::uint32_t>(sampleId));
}

void TAudio::PauseAllSounds(bool pause) {
  if (mSoundManager) mSoundManager->MuteLoopingSamples(pause);
}

void TAudio::StopAllSounds() {
  if (mSoundManager) mSoundManager->StopAllLoopingSamples();
}

void TAudio::ResetAppAudio() {
  if (Plumo::gApp) Plumo::gApp->Unmute(false);
}

void TAudio::SetMusicVolume(double volume) {
  // Rounded, not cut off: 0.29 * 100 is slightly below 29 in floating point and would otherwise
  // become 28.
  const auto level = static_cast<std::int32_t>(std::lround(volume * 100.0));
  Plumo::MusicSoundBase::SetGlobalMusicVolume(level);
  Plumo::MusicManager* music = musicManager();
  // The global volume is set in any case; the file music player is touched only while file music
  // is on.
  if (music && music->IsFileMusicOn()) KMiscTools::setMusicVolume(level);
}

std::int32_t TAudio::GetMusicVolume() { return Plumo::MusicSoundBase::GetGlobalMusicVolume(); }

void TAudio::LoadSettings() {
  Plumo::XMLParser reader;
  // On a missing or broken file the speeds keep their present values.
  if (!reader.OpenFile(std::string(kSettingsPath)) || reader.HasFailed()) return;
  LoadSettings(reader);
}

// Each attribute is taken on its own. If one Music element gives speed_in 0.2 and a later one
// gives only speed_out 0.8, the result is 0.2 in and 0.8 out.
void TAudio::LoadSettings(Plumo::XMLParser& reader) {
  Plumo::XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != Plumo::XMLElement::TYPE_START || element.section != L"Settings/Global" ||
        element.value != L"Music")
      continue;
    readSpeed(element, L"speed_in", mFadeInSpeed);
    readSpeed(element, L"speed_out", mFadeOutSpeed);
  }
}

void TAudio::ReadSettingsOnce() {
  if (mSettingsRead) return;
  // Set before loading, so a file that cannot be read is not tried again at every music call.
  mSettingsRead = true;
  LoadSettings();
}

void TAudio::PlayMusic(std::int32_t musicId) {
  ReadSettingsOnce();
  if (Plumo::MusicManager* music = musicManager())
    music->PlayMusicFile(MusicPath(musicId), mFadeInSpeed);
}

void TAudio::FadeOutMusic() {
  ReadSettingsOnce();
  if (Plumo::MusicManager* music = musicManager()) music->FadeOutAllStreams(0, mFadeOutSpeed);
}

std::int32_t TAudio::LoadSoundSample(std::int32_t soundId, std::int32_t clientType,
                                     std::int32_t phraseKind) {
  if (!hasSoundDevice()) return -1;
  // Both values must differ from -1 for a voice, and soundId is then ignored. With (7, 2, -1)
  // table sound 7 is loaded, with (7, 2, 0) a voice of client type 2 and phrase kind 0.
  if (clientType != -1 && phraseKind != -1) return LoadClientVoice(clientType, phraseKind);
  return LoadTableSound(soundId);
}

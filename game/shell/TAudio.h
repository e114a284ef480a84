// The game's sound and music helper: plays sounds of the sound table by sound id (each play loads
// the file anew into a free sample slot), loads random client voice lines, and plays or fades
// out music by music id with the fade speeds of global.xml.
#pragma once

#include <cstdint>
#include <string>

namespace Plumo {
class PlumoAppBase;
class SoundManager;
class XMLParser;
}  // namespace Plumo

class TAudio {
 public:
  static constexpr char kSettingsPath[] = "data/properties/global.xml";
  // The fade speed kept when global.xml gives none above 0.
  static constexpr float kDefaultFadeSpeed = 0.5f;

  // Registers itself as the registry's audio helper; the application argument is not used.
  explicit TAudio(Plumo::PlumoAppBase* app);
  ~TAudio();
  TAudio(const TAudio&) = delete;
  TAudio& operator=(const TAudio&) = delete;

  // At the local-sound volume. With fromTable false, soundId is taken as a sample id.
  void PlaySample(std::int32_t soundId, bool fromTable);
  // At the voice volume; nothing at all without a sound device.
  void PlaySampleEx(std::int32_t id, bool fromTable);
  // A table sound (clientType or phraseKind -1) or a random voice of the client type and phrase
  // kind, loaded into a fresh slot and not played; -1 when nothing was loaded.
  std::int32_t LoadSoundSample(std::int32_t soundId, std::int32_t clientType,
                               std::int32_t phraseKind);
  bool IsSamplePlaying(std::int32_t sampleId);
  // Counted mute of the looping samples.
  void PauseAllSounds(bool pause);
  void StopAllSounds();
  // Undoes one mute of the application.
  void ResetAppAudio();
  // volume 0..1, to the global music volume and to the file music while it plays.
  void SetMusicVolume(double volume);
  std::int32_t GetMusicVolume();
  void LoadSettings();
  // The "Music" elements under "Settings/Global"; the last one read wins.
  void LoadSettings(Plumo::XMLParser& reader);
  // Reads global.xml at the first call of the two below, once per run.
  void PlayMusic(std::int32_t musicId);
  void FadeOutMusic();

  float FadeInSpeed() const { return mFadeInSpeed; }
  float FadeOutSpeed() const { return mFadeOutSpeed; }
  bool IsSettingsRead() const { return mSettingsRead; }

 private:
  // The sample id of the first sound-list entry with that sound id, freshly loaded; -1 when none.
  std::int32_t LoadTableSound(std::int32_t soundId);
  // A random voice of the client type and phrase kind, freshly loaded; -1 when none.
  std::int32_t LoadClientVoice(std::int32_t clientType, std::int32_t phraseKind);
  // The path of the first music-list entry with that music id; empty when none.
  std::wstring MusicPath(std::int32_t musicId) const;
  // Steps 1 to 3 of a play: the sample to play.
  std::int32_t SampleToPlay(std::int32_t id, bool fromTable);
  void ReadSettingsOnce();

  Plumo::SoundManager* mSoundManager = nullptr;
  bool mSettingsRead = false;
  float mFadeInSpeed = kDefaultFadeSpeed;
  float mFadeOutSpeed = kDefaultFadeSpeed;
};

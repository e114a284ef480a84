// The advisor's voice lines: the voice file of each speech event, the choice among an
// occasion's variants without repetition, and whether a line is still playing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Plumo {

class XMLParser;

class DaisyTalkingSystem {
 public:
  static constexpr std::int32_t kEventCount = 31;
  // Updates between two task-complete lines.
  static constexpr std::int32_t kTaskLineCooldown = 1000;
  static constexpr char kVoicesPath[] = "data/properties/DaisyTalking.xml";

  // Registers itself as the registry's advisor and reads the voice files.
  DaisyTalkingSystem();
  virtual ~DaisyTalkingSystem();
  DaisyTalkingSystem(const DaisyTalkingSystem&) = delete;
  DaisyTalkingSystem& operator=(const DaisyTalkingSystem&) = delete;

  void LoadVoices();
  // Every start tag whose name holds "Sound_" is one voice entry, wherever it stands.
  void LoadVoices(XMLParser& reader);
  void RegisterVoice(const std::wstring& key, const std::wstring& path);
  void PlayEvent(std::vector<std::int32_t> candidates);
  void Update();
  bool IsTalking() const { return mTalking; }
  bool IsEnabled() const { return mEnabled; }

  void PlayNewMember();
  void PlayLevelGoals();
  void PlayLevelCompleteGold();
  void PlayLevelCompleteSilver();
  void PlayLevelCompleteBronze();
  void PlayMapNewStage();
  void PlayMapNewBonus();
  void PlayTaskComplete();
  void PlayBuyDevice();
  void PlayPlayButton();
  void PlayGameplayStart();

  // The event key of an advisor event id, empty outside 0..30.
  static std::wstring EventKey(std::int32_t id);
  const std::map<std::int32_t, std::wstring>& VoicePaths() const { return mVoicePaths; }
  // 1 once the event was said since its occasion was last reset.
  std::int32_t Played(std::int32_t id) const;
  std::int32_t CurrentSample() const { return mCurrentSample; }
  bool IsTaskLineReady() const { return mTaskLineReady; }

 private:
  void PlayRange(std::int32_t first, std::int32_t last);

  bool mEnabled = true;
  bool mTalking = false;
  float mVoiceVolume = 0.0f;
  std::int32_t mTaskLineCooldown = 0;
  bool mTaskLineReady = true;
  std::int32_t mCurrentSample = -1;
  std::map<std::int32_t, std::wstring> mVoicePaths;
  std::map<std::int32_t, std::int32_t> mPlayed;
};

}  // namespace Plumo

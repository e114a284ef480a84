/*
 * Speaks the advisor's lines, one at a time, when the game reports an event. Each event method
 * names a range of ids, PlayRange turns it into candidates, and PlayEvent picks one not yet heard
 * and plays its file. The paths come from an XML list whose names are matched to the key table
 * above the ranges. Update has to run regularly: it finds out whether the line is still playing,
 * follows the voice volume and counts down the pause between task lines.
 */
#include "game/shell/DaisyTalkingSystem.h"

#include <array>

#include "framework/app/PlumoAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/Random.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

// In advisor event id order.
constexpr std::array<const wchar_t*, DaisyTalkingSystem::kEventCount> kEventKeys = {
    L"NEW_MEMBER_FIRST",
    L"NEW_MEMBER_SECOND",
    L"NEW_STAGE_FIRST",
    L"NEW_STAGE_SECOND",
    L"LEVEL_COMPLETE_GOLD_FIRST",
    L"LEVEL_COMPLETE_GOLD_SECOND",
    L"LEVEL_COMPLETE_GOLD_THIRD",
    L"LEVEL_COMPLETE_SILVER_FIRST",
    L"LEVEL_COMPLETE_SILVER_SECOND",
    L"LEVEL_COMPLETE_BRONZE_FIRST",
    L"LEVEL_COMPLETE_BRONZE_SECOND",
    L"LEVEL_GOALS_FIRST",
    L"LEVEL_GOALS_SECOND",
    L"MAP_NEW_STAGE_FIRST",
    L"MAP_NEW_STAGE_SECOND",
    L"TASK_COMPLETE_FIRST",
    L"TASK_COMPLETE_SECOND",
    L"TASK_COMPLETE_THIRD",
    L"TASK_COMPLETE_FOURTH",
    L"MAP_NEW_BONUS_FIRST",
    L"MAP_NEW_BONUS_SECOND",
    L"MAP_NEW_BONUS_THIRD",
    L"BUY_DEVICE_FIRST",
    L"BUY_DEVICE_SECOND",
    L"BUY_DEVICE_THIRD",
    L"PLAY_BUTTON_FIRST",
    L"PLAY_BUTTON_SECOND",
    L"PLAY_BUTTON_THIRD",
    L"GAMEPLAY_START_FIRST",
    L"GAMEPLAY_START_SECOND",
    L"GAMEPLAY_START_THIRD",
};

// Event id ranges of the say operations, both ends included.
constexpr std::int32_t kNewMember[] = {0, 1};
// These numbers are positions in kEventKeys: 4 to 6 are the three gold lines. Inserting or moving
// a key there means adjusting every range after it.
constexpr std::int32_t kGold[] = {4, 6};
constexpr std::int32_t kSilver[] = {7, 8};
constexpr std::int32_t kBronze[] = {9, 10};
constexpr std::int32_t kGoals[] = {11, 12};
constexpr std::int32_t kMapStage[] = {13, 14};
constexpr std::int32_t kTaskComplete[] = {15, 18};
constexpr std::int32_t kMapBonus[] = {19, 21};
constexpr std::int32_t kBuyDevice[] = {22, 24};
constexpr std::int32_t kPlayButton[] = {25, 27};
constexpr std::int32_t kGameplayStart[] = {28, 30};

// Samples are loaded at this fixed volume; the player's voice volume is applied when they are
// played.
constexpr std::int32_t kLoadVolume = 100;

float appVoiceVolume() { return gApp ? static_cast<float>(gApp->GetVoiceVolume()) : 0.0f; }

SoundManager* soundManager() { return gApp ? gApp->GetSoundManager() : nullptr; }

std::wstring attribute(const XMLElement& element, const wchar_t* name) {
  const auto it = element.attributes.find(name);
  return it == element.attributes.end() ? std::wstring() : it->second;
}

}  // namespace

DaisyTalkingSystem::DaisyTalkingSystem() {
  // Registers this object as the shared speaker that other screens reach through TInstances.
  TInstances::Instance().Daisy = this;
  LoadVoices();
  mVoiceVolume = appVoiceVolume();
}

DaisyTalkingSystem::~DaisyTalkingSystem() {
  // Cleared only if it still points here, so destroying an older speaker does not remove a newer
  // one.
  if (TInstances::Instance().Daisy == this) TInstances::Instance().Daisy = nullptr;
}

void DaisyTalkingSystem::LoadVoices() {
  XMLParser reader;
  // If the list cannot be read, no paths are registered and the object still works without them.
  if (!reader.OpenFile(std::string(kVoicesPath)) || reader.HasFailed()) return;
  LoadVoices(reader);
}

void DaisyTalkingSystem::LoadVoices(XMLParser& reader) {
  XMLElement element;
  while (reader.NextElement(&element)) {
    if (element.type != XMLElement::TYPE_START) continue;
    // Matches "Sound_" anywhere in the element's name; other elements, and end tags, are passed
    // over.
    if (element.value.find(L"Sound_") == std::wstring::npos) continue;
    RegisterVoice(attribute(element, L"name"), attribute(element, L"path"));
  }
}

void DaisyTalkingSystem::RegisterVoice(const std::wstring& key, const std::wstring& path) {
  for (std::int32_t id = 0; id < kEventCount; ++id) {
    if (key == kEventKeys[static_cast<std::size_t>(id)]) {
      // A key that appears twice keeps its last path, and a name that is not in the table is
      // ignored.
      mVoicePaths[id] = path;
      return;
    }
  }
}

std::wstring DaisyTalkingSystem::EventKey(std::int32_t id) {
  if (id < 0 || id >= kEventCount) return {};
  return kEventKeys[static_cast<std::size_t>(id)];
}

std::int32_t DaisyTalkingSystem::Played(std::int32_t id) const {
  const auto it = mPlayed.find(id);
  return it == mPlayed.end() ? 0 : it->second;
}

void DaisyTalkingSystem::PlayEvent(std::vector<std::int32_t> candidates) {
  // A line that is still playing is not interrupted, and the new request is dropped, not queued.
  if (mTalking || candidates.empty()) return;
  const std::int32_t anyIndex = RandRange(static_cast<std::uint32_t>(candidates.size()));
  std::vector<std::int32_t> fresh;
  for (const std::int32_t id : candidates)
    if (Played(id) == 0) fresh.push_back(id);
  std::int32_t chosen = 0;
  if (fresh.empty()) {
    for (const std::int32_t id : candidates) mPlayed[id] = 0;
    chosen = candidates[static_cast<std::size_t>(anyIndex)];
  } else {
    chosen = fresh[static_cast<std::size_t>(RandRange(static_cast<std::uint32_t>(fresh.size())))];
  }
  // Marked before the sound is tried, so the line counts as heard even without a sound manager.
  mPlayed[chosen] = 1;
  const auto path = mVoicePaths.find(chosen);
  const std::wstring voice = path == mVoicePaths.end() ? std::wstring() : path->second;
  SoundManager* sounds = soundManager();
  if (!sounds) {
    mCurrentSample = -1;
    return;
  }
  const std::int32_t sample = sounds->LoadSample(voice, kLoadVolume);
  sounds->PlaySample(static_cast<std::uint32_t>(sample), static_cast<std::int32_t>(mVoiceVolume));
  mCurrentSample = sample;
}

void DaisyTalkingSystem::Update() {
  if (!mEnabled) return;
  SoundManager* sounds = soundManager();
  // The sample id is kept only while the sound plays; -1 means that nothing is being said.
  if (mCurrentSample != -1 && sounds &&
      sounds->IsSamplePlaying(static_cast<std::uint32_t>(mCurrentSample))) {
    mTalking = true;
  } else {
    mCurrentSample = -1;
    mTalking = false;
  }
  // Counts updates, not time, and only while the object is enabled, since Update returns early
  // otherwise.
  if (!mTaskLineReady && ++mTaskLineCooldown >= kTaskLineCooldown) {
    mTaskLineCooldown = 0;
    mTaskLineReady = true;
  }
  mVoiceVolume = appVoiceVolume();
}

void DaisyTalkingSystem::PlayRange(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> candidates;
  for (std::int32_t id = first; id <= last; ++id) candidates.push_back(id);
  PlayEvent(std::move(candidates));
}

void DaisyTalkingSystem::PlayNewMember() { PlayRange(kNewMember[0], kNewMember[1]); }
void DaisyTalkingSystem::PlayLevelGoals() { PlayRange(kGoals[0], kGoals[1]); }
void DaisyTalkingSystem::PlayLevelCompleteGold() { PlayRange(kGold[0], kGold[1]); }
void DaisyTalkingSystem::PlayLevelCompleteSilver() { PlayRange(kSilver[0], kSilver[1]); }
void DaisyTalkingSystem::PlayLevelCompleteBronze() { PlayRange(kBronze[0], kBronze[1]); }
void DaisyTalkingSystem::PlayMapNewStage() { PlayRange(kMapStage[0], kMapStage[1]); }
void DaisyTalkingSystem::PlayMapNewBonus() { PlayRange(kMapBonus[0], kMapBonus[1]); }
void DaisyTalkingSystem::PlayBuyDevice() { PlayRange(kBuyDevice[0], kBuyDevice[1]); }
void DaisyTalkingSystem::PlayPlayButton() { PlayRange(kPlayButton[0], kPlayButton[1]); }
void DaisyTalkingSystem::PlayGameplayStart() { PlayRange(kGameplayStart[0], kGameplayStart[1]); }

void DaisyTalkingSystem::PlayTaskComplete() {
  if (mTaskLineReady) PlayRange(kTaskComplete[0], kTaskComplete[1]);
  // The pause begins whenever a sample is current: the task line just started, or another line
  // that kept it from being spoken. Without a sound manager the id is -1 and the next task line
  // stays allowed.
  if (mCurrentSample != -1) mTaskLineReady = false;
}

}  // namespace Plumo

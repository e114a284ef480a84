/*
 * Keeps the player's place in the list of tutorial steps and mirrors it in the profile, which
 * LoadState treats as the source of truth. Moving on changes the position, stores it, and tells
 * the drawer to restart; the drawer then fetches the new step itself in its next active update.
 * Reaching the end and skipping both come down to isSkipped, which makes IsActive false. Some
 * changes are only stored and some are also saved, so a caller of NextStep or MarkDone has to see
 * to the saving.
 */
#include "game/tutorial/tutorial.h"

#include <utility>

#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/tutorial/tutorialDrawer.h"

namespace gameSystem {

namespace {

// Each byte becomes the unit of the same value.
std::wstring Widen(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  // The cast through unsigned char keeps bytes of 0x80 and above positive: 0xE9 becomes 0x00E9,
  // where a signed char would extend its sign into the upper bits.
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

constexpr const wchar_t* kSkippedKey = L"isSkipped";
constexpr const wchar_t* kPositionKey = L"currentTutorialStep";
// Markers of one attempt at a level tutorial.
constexpr const wchar_t* kAttemptMarkers[] = {L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED",
                                              L"GAME_SECOND_TUTORIAL_FIRST_CLIENT_CREATED",
                                              L"GAME_SECOND_TUTORIAL_SECOND_CLIENT_CREATED"};

// The level lessons and the classic level each is taught on.
constexpr std::pair<const char*, std::int32_t> kLessonLevels[] = {{"GAME_FIRST_TUTORIAL", 1},
                                                                  {"GAME_SECOND_TUTORIAL", 2},
                                                                  {"GAME_THIRD_TUTORIAL", 3},
                                                                  {"GAME_FOURTH_TUTORIAL", 4},
                                                                  {"GAME_FIFTH_TUTORIAL", 5}};

}  // namespace

const char* const tutorial::kGroups[8] = {"MAP_FIRST_TUTORIAL",       "MAP_SECOND_TUTORIAL",
                                          "STATISTIC_FIRST_TUTORIAL", "GAME_FIRST_TUTORIAL",
                                          "GAME_SECOND_TUTORIAL",     "GAME_THIRD_TUTORIAL",
                                          "GAME_FOURTH_TUTORIAL",     "GAME_FIFTH_TUTORIAL"};

tutorial& tutorial::Instance() {
  static tutorial instance;
  return instance;
}

tutorial::tutorial() = default;
tutorial::~tutorial() = default;
tutorial::tutorial(tutorial&&) noexcept = default;
tutorial& tutorial::operator=(tutorial&&) noexcept = default;

void tutorial::SetDrawerVisible(bool visible) {
  if (drawer != nullptr) drawer->SetVisible(visible);
}

bool tutorial::IsSkipHovered() const { return drawer != nullptr && drawer->skipHovered; }

bool tutorial::IsDrawerShown() const { return drawer != nullptr && drawer->mVisible; }

std::size_t tutorial::CurrentIndex() const {
  // Read as unsigned, -1 becomes 4294967295, so one comparison catches both a negative position
  // and one past the end.
  const std::size_t index = static_cast<std::uint32_t>(currentStep);
  return index < steps.size() ? index : steps.size();
}

bool tutorial::IsActive() const {
  return Plumo::Levels_Manager::Instance().IsClassic() && CurrentIndex() < steps.size() &&
         !isSkipped;
}

tutorial::Step* tutorial::GetCurrentStep() const {
  const std::size_t index = CurrentIndex();
  return index < steps.size() ? steps[index].get() : nullptr;
}

tutorial::Step* tutorial::GetPreviousStep() const {
  const std::size_t index = CurrentIndex();
  // Null at the first step, and also when the position is outside the list, even just past the
  // last step.
  return index > 0 && index < steps.size() ? steps[index - 1].get() : nullptr;
}

std::string tutorial::GetCurrentStepName() const {
  const Step* step = GetCurrentStep();
  return step != nullptr ? step->name : std::string();
}

std::string tutorial::GetCurrentStepGroup() const {
  const Step* step = GetCurrentStep();
  return step != nullptr ? step->group : std::string();
}

std::int32_t tutorial::LessonLevel(const std::string& group) {
  for (const auto& [name, level] : kLessonLevels)
    if (group == name) return level;
  return 0;
}

bool tutorial::TeachesCurrentLevel() const {
  if (!IsActive()) return false;
  const std::int32_t level = LessonLevel(GetCurrentStepGroup());
  // LessonLevel gives 0 for groups of other screens; the first test keeps that 0 from matching a
  // current level of 0.
  return level != 0 && level == Plumo::Levels_Manager::Instance().GetCurrentLevel();
}

void tutorial::MarkDone(std::string name) {
  GamePlay::Profile::Instance().SetBool(Widen(name), true);
}

bool tutorial::IsDone(std::string name) const {
  if (!IsActive()) return true;
  return GamePlay::Profile::Instance().GetBool(Widen(name), false);
}

void tutorial::SendMessage(std::string message) {
  if (drawer != nullptr) drawer->HandleMessage(message);
}

void tutorial::LoadState() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  isSkipped = profile.GetBool(kSkippedKey, false);
  currentStep = profile.GetInteger(kPositionKey, 0);
  if (drawer != nullptr) {
    // The reset comes before the start position is set, and makes the drawer's next active update
    // fetch the step read here.
    drawer->ResetState();
    if (const Step* step = GetCurrentStep(); step != nullptr && step->window) {
      drawer->startX = step->window->posX;
      // The window starts 200 pixels below its place and glides up: a posY of 100 starts at 300.
      // The drawer replaces this start when the step before also has a window.
      drawer->startY = step->window->posY + 200.0f;
    }
  }
  for (const wchar_t* key : kAttemptMarkers) profile.RemoveInteger(key);
  profile.SaveUser();
}

// Runs on after a match, so with duplicate names the last one wins and LoadState runs for each.
// The stored skip flag is not touched, so a skipped tutorial stays skipped after the jump.
void tutorial::GoToStep(std::string name) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i]->name != name) continue;
    GamePlay::Profile::Instance().SetInteger(kPositionKey, static_cast<std::int32_t>(i));
    LoadState();
  }
}

void tutorial::NextStep() {
  // Wraps instead of overflowing; a negative position stays past the end.
  currentStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(currentStep) + 1u);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(kPositionKey, currentStep);
  // With 8 steps, moving on from position 7 gives 8, which finishes the tutorial.
  if (static_cast<std::uint32_t>(currentStep) >= steps.size()) {
    isSkipped = true;
    profile.SetBool(kSkippedKey, true);
  }
  if (drawer != nullptr) drawer->RestartStep();
}

void tutorial::Skip() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(kPositionKey, currentStep);
  // The test for an empty list comes first because size() - 1 would wrap to a huge number there.
  // With 8 steps, positions from 7 up finish the tutorial; an earlier one is only stored, unless
  // isSkipped was already set.
  if (!steps.empty() && std::size_t{static_cast<std::uint32_t>(currentStep)} >= steps.size() - 1)
    isSkipped = true;
  profile.SetBool(kSkippedKey, isSkipped);
  if (isSkipped) {
    for (const char* group : kGroups) profile.SetBool(Widen(group), true);
  }
  profile.SaveUser();
}

void tutorial::ClearListener(GameTheater::StageListener* leaving) {
  // A listener that leaves after another has taken over must not clear the new one.
  if (listener == leaving) listener = nullptr;
}

}  // namespace gameSystem

/*
 * Adds lesson behaviour to the two tracks on top of the shared exercise cycle. Each Update lets
 * the base advance first and then, during certain lesson steps, pulls the progress back to half
 * way. The OnCycleEnded hooks move the lesson on or stage the breakdown of the walking track. The
 * singleton tutorial is the state they share, and its current step decides which hook acts.
 */
#include "game/devices/kinds/deviceTracks.h"

#include <string>

#include "game/club/Client.h"
#include "game/club/TGame.h"
#include "game/data/Profile.h"
#include "game/tutorial/tutorial.h"

namespace gameSystem {

namespace {

constexpr const char* kFirstTutorial = "GAME_FIRST_TUTORIAL";
constexpr const char* kWaitOnTrackFirst = "GAME_FIRST_TUTORIAL_WAIT_CUSTOMER_ON_RUNNING_TRACK";
constexpr const char* kWaitOnTrackThird = "GameWaitForCustomerOnRunningTrackThird";
constexpr const char* kCantTrainAlone = "GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO";
constexpr const char* kClickTrackButton = "GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON";
constexpr const char* kSecondTutorial = "GAME_SECOND_TUTORIAL";
constexpr const char* kSendTrainer = "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING";
constexpr const char* kFourthTutorial = "GAME_FOURTH_TUTORIAL";
constexpr const char* kBrokenDetected = "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED";
// This one is wide because it is a profile key; the others are compared with tutorial names.
constexpr const wchar_t* kDeviceRepaired = L"GAME_FOURTH_TUTORIAL_DEVICE_REPAIRED";
constexpr const char* kClickToStaffComing = "ClickOnWalkingTrackToStaffComing";

tutorial& Lesson() { return tutorial::Instance(); }

// The lesson step of the group is current.
bool LessonAt(const char* group, const char* step) {
  // An inactive lesson or a missing step counts as no match.
  const tutorial::Step* current = Lesson().IsActive() ? Lesson().GetCurrentStep() : nullptr;
  return current != nullptr && current->group == group && current->name == step;
}

void HoldHalfWay(Plumo::TDevice& track) {
  // Multiplying before dividing keeps the integer result: a length of 200 gives 200 * 50 / 100 =
  // 100, while 50 / 100 alone would be 0.
  const std::int32_t half = track.workLength * kLessonHeldPercent / 100;
  if (track.progress > half) track.progress = half;
}

}  // namespace

void deviceRunningTrack::OnCycleEnded() {
  if (!Lesson().IsActive()) return;
  const std::string step = Lesson().GetCurrentStepName();
  if (step != kWaitOnTrackFirst && step != kWaitOnTrackThird) return;
  // The lesson moves on even when no client is left to receive the marker.
  Lesson().NextStep();
  if (client != nullptr) client->tutorialMarker = true;
}

void deviceRunningTrack::Update() {
  deviceExercise::Update();
  // The clamp follows the base update, so it undoes the progress just made in this tick.
  if (working &&
      (LessonAt(kFirstTutorial, kCantTrainAlone) || LessonAt(kFirstTutorial, kClickTrackButton))) {
    HoldHalfWay(*this);
  }
}

void deviceWalkingTrack::OnCycleEnded() {
  // Only on the lesson's own level: elsewhere the track may not break, or stand elsewhere.
  if (!Lesson().TeachesCurrentLevel() || Lesson().IsDone(kFourthTutorial) ||
      Lesson().GetCurrentStepName() != kBrokenDetected ||
      GamePlay::Profile::Instance().GetInteger(kDeviceRepaired, -1) != -1) {
    return;
  }
  if (game != nullptr) {
    game->OnTutorialMessage("dropClientFromCursor");
    game->OnTutorialMessage("dropJuiceFromCursor");
    // The level that shows the step answers it.
    Lesson().listener = game;
  }
  wears = true;
  for (std::int32_t i = 0; i < kTutorialWear; ++i) CountUse();
  Lesson().GoToStep(kBrokenDetected);
  Lesson().SendMessage("Showing");
}

void deviceWalkingTrack::Update() {
  deviceExercise::Update();
  // As soon as staff are present, called or on their way, the hold ends and the cycle can pass
  // half way.
  if (working && staff == nullptr && !trainCalled && !staffComing &&
      LessonAt(kSecondTutorial, kSendTrainer) && Lesson().TeachesCurrentLevel()) {
    HoldHalfWay(*this);
  }
  if (!Lesson().IsActive() || Lesson().GetCurrentStepName() != kClickToStaffComing) return;
  hintTicks += 1;
  // The look flips at ticks 30, 60, 90 and so on, which makes a full blink 60 ticks long.
  if (hintTicks % kHintPeriod == 0) hovered = !hovered;
}

}  // namespace gameSystem

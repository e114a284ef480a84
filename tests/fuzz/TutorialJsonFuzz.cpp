// The tutorial file reader over arbitrary text, then every step's lookups by position. The
// reader may throw only its own exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/DataLog.h"
#include "game/tutorial/tutorial.h"

// Loads one lesson, checks the steps it kept, then moves the current position in and around the
// list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gameSystem::tutorial;
  const std::string text(reinterpret_cast<const char*>(data), size);
  tutorial lesson;
  try {
    lesson.LoadFromText(text);
  } catch (const tutorial::cantLoadFile&) {
    // A failed load must leave no steps, not a partly filled list; the checks below then run with
    // a count of 0.
    if (!lesson.steps.empty()) std::abort();
  }
  const std::int32_t count = static_cast<std::int32_t>(lesson.steps.size());
  for (std::int32_t i = 0; i < count; ++i) {
    // Steps are ordered by rising uid; equal uids may follow each other.
    if (i > 0 && lesson.steps[i - 1]->uid > lesson.steps[i]->uid) std::abort();
    const tutorial::Step& step = *lesson.steps[i];
    // A step without a rectangle is kept only if it has haveMouseMoveOrOut set and no click
    // message.
    if (!step.haveRect && (!step.haveMouseMoveOrOut || !step.OnClickMessage.empty())) std::abort();
    step.clickingRect.Contains(0, 0);
    // Extreme coordinates would expose overflow in the rectangle's arithmetic.
    step.clickingRect.Contains(INT32_MIN, INT32_MAX);
  }
  // With no steps, count - 1 is -1 and every position is outside.
  for (std::int32_t position : {-1, 0, count - 1, count, INT32_MAX}) {
    lesson.currentStep = position;
    const bool inside = position >= 0 && position < count;
    if ((lesson.GetCurrentStep() != nullptr) != inside) std::abort();
    lesson.GetPreviousStep();
    lesson.GetCurrentStepName();
    lesson.GetCurrentStepGroup();
  }
  Plumo::TakeDataProblems();
  return 0;
}

// The tutorial set up for the tests of its callers: steps by name and group, marks in the
// profile, and a drawer whose show and close requests can be read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/Profile.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"

namespace testsupport {

// Steps with only a name and a group (groups shorter than names leave the rest without one);
// the first is current, nothing skipped, no listener.
inline void SetTutorialSteps(const std::vector<std::string>& names,
                             const std::vector<std::string>& groups = {}) {
  gameSystem::tutorial& lesson = gameSystem::tutorial::Instance();
  lesson.steps.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto step = std::make_unique<gameSystem::tutorial::Step>();
    step->uid = static_cast<std::int32_t>(i);
    step->name = names[i];
    if (i < groups.size()) step->group = groups[i];
    lesson.steps.push_back(std::move(step));
  }
  lesson.currentStep = 0;
  lesson.isSkipped = false;
  lesson.listener = nullptr;
}

// No steps, no listener, no drawer.
inline void ResetTutorial() {
  SetTutorialSteps({});
  gameSystem::tutorial::Instance().SetDrawer(nullptr);
}

// Sets or clears a tutorial mark in the profile in memory.
inline void SetTutorialMark(const std::string& name, bool done) {
  GamePlay::Profile::Instance().SetBool(std::wstring(name.begin(), name.end()), done);
}

// A hidden drawer handed to the tutorial for its lifetime: what "Showing" and "Closing" did.
class TutorialDrawerProbe {
 public:
  TutorialDrawerProbe() {
    drawer.showing = false;
    drawer.SetVisible(false);
    gameSystem::tutorial::Instance().SetDrawer(&drawer);
  }
  ~TutorialDrawerProbe() {
    if (gameSystem::tutorial::Instance().GetDrawer() == &drawer)
      gameSystem::tutorial::Instance().SetDrawer(nullptr);
  }
  TutorialDrawerProbe(const TutorialDrawerProbe&) = delete;
  TutorialDrawerProbe& operator=(const TutorialDrawerProbe&) = delete;

  bool Shown() const { return drawer.showing && drawer.mVisible; }
  bool Closing() const { return drawer.closing; }

  gameSystem::tutorialDrawer drawer;
};

}  // namespace testsupport

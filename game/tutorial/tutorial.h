// The tutorial: the ordered steps read from tutorial.json and the player's position in them,
// kept in the profile. The drawer shows the current step and hands its messages to the listener,
// which moves the position on.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"

namespace GameTheater {
class StageListener;
}

namespace Plumo {
class Widget;
}

namespace gameSystem {

class tutorialDrawer;
class bonusSelectorItemView;

class tutorial {
 public:
  class cantLoadFile : public std::exception {
   public:
    const char* what() const noexcept override { return "tutorial.json cannot be read"; }
  };

  struct StepImage {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string image;
    std::int32_t blinkTime = 0;
    std::int32_t alpha = 0;
    bool haveAdditive = false;
    // Private to the record; none when the file could not be loaded.
    std::unique_ptr<Plumo::PlumoImage> picture;
    std::int32_t blinkDirection = 1;
    bool dontDraw = false;
  };

  struct StepWindow {
    float posX = 0, posY = 0;
    // The arrow's start relative to the window, and its target on the screen.
    float arrowX = 0, arrowY = 0;
    float arrowDestX = 0, arrowDestY = 0;
    float buttonX = 0, buttonY = 0;
    float skipX = 0, skipY = 0;
    std::string buttonMessage;
    bool dontAnimate = false;
    bool haveArrow = false;
    bool haveSkip = false;
    bool haveButton = false;
    std::string windowType;
  };

  struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    // Wide sums: the file's numbers may be anything.
    bool Contains(std::int32_t px, std::int32_t py) const {
      return px >= x && py >= y && std::int64_t{px} - x < width && std::int64_t{py} - y < height;
    }
  };

  struct Step {
    std::int32_t uid = -1;
    std::string group;
    std::int32_t group_first = -1;
    std::int32_t group_last = -1;
    std::string OnClickMessage;
    std::string OnMouseMoveMessage;
    std::string OnMouseOutMessage;
    std::string name;
    bool haveMouseMoveOrOut = false;
    Rect clickingRect;
    bool haveRect = false;
    bool haveImage = false;
    std::vector<StepImage> images;
    std::unique_ptr<StepWindow> window;
    std::int32_t rightClickX = 0;
    std::int32_t rightClickY = 0;
    bool haveRightClick = false;
  };

  // Below the program's folder.
  static constexpr const wchar_t* kFile = L"\\data\\properties\\tutorial.json";
  // The eight tutorial parts, in the order Skip marks them done.
  static const char* const kGroups[8];

  static tutorial& Instance();

  tutorial();
  ~tutorial();
  tutorial(tutorial&&) noexcept;
  tutorial& operator=(tutorial&&) noexcept;

  // Reads the steps from the data file; throws cantLoadFile when it is missing or not JSON.
  void LoadFile();
  // The same from text; fileName names the file in diagnostics.
  void LoadFromText(const std::string& text, const std::string& fileName = "tutorial.json");

  void SetDrawer(tutorialDrawer* newDrawer) { drawer = newDrawer; }
  tutorialDrawer* GetDrawer() const { return drawer; }
  void SetDrawerVisible(bool visible);
  bool IsSkipHovered() const;
  // A drawer is set and visible.
  bool IsDrawerShown() const;
  // Active with its window up: the club's clients wait and its clock stands meanwhile.
  bool IsWindowUp() const { return IsActive() && IsDrawerShown(); }

  // Classic mode, a current step inside the list, not skipped.
  bool IsActive() const;
  Step* GetCurrentStep() const;
  Step* GetPreviousStep() const;
  std::string GetCurrentStepName() const;
  // The current step's group; "" without a current step.
  std::string GetCurrentStepGroup() const;
  // The classic level whose own lesson the group is; 0 for the groups of other screens.
  static std::int32_t LessonLevel(const std::string& group);
  // Active, and the current step is part of the lesson of the classic level being played: the
  // only level whose floor its rectangle and arrow are drawn for.
  bool TeachesCurrentLevel() const;
  // Sets the profile's Bool of that name; not saved.
  void MarkDone(std::string name);
  // While active: the profile's Bool of that name; otherwise true.
  bool IsDone(std::string name) const;
  // Hands the message to the drawer ("Showing" and "Closing" act there).
  void SendMessage(std::string message);
  // Reloads the position from the profile, resets the drawer, drops the per-attempt markers
  // and saves the user.
  void LoadState();
  // The last step of that name becomes current; nothing when no step has it.
  void GoToStep(std::string name);
  // One step on, stored but not saved; past the last step the tutorial is finished.
  void NextStep();
  // Stores the position, finishes the tutorial at its last step or when skipped, saves.
  void Skip();
  // Forgets the listener when it is the one leaving.
  void ClearListener(GameTheater::StageListener* leaving);

  // Not owned.
  tutorialDrawer* drawer = nullptr;
  // Sorted by uid; only haveImage and clickingRect change after loading.
  std::vector<std::unique_ptr<Step>> steps;
  // Receives the step messages; not owned.
  GameTheater::StageListener* listener = nullptr;
  // Compared with the step count as unsigned: a negative value is past the end.
  std::int32_t currentStep = 0;
  bool isSkipped = false;
  // The map tutorial's bonus panel and the open bonus chooser's list; not owned.
  Plumo::Widget* activeBonusDrawer = nullptr;
  bonusSelectorItemView* activeBonusItemView = nullptr;

 private:
  // currentStep as an index, or the step count when it is outside the list.
  std::size_t CurrentIndex() const;
};

}  // namespace gameSystem

// Callers reach the drawer through GetDrawer.
#include "game/tutorial/tutorialDrawer.h"  // IWYU pragma: export

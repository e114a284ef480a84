// Stand-in for the running level: holds the fields and calls the shell uses, and answers the
// closing of its intro, result screen and pause menu as the level does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/levelsSystem.h"
#include "game/shell/StageListener.h"

class ParticleSystem;

namespace Plumo {
class Client;
class ClientsManager;
class DeviceSystem;
class GameGraph;
class Graphics;
class HandObject;
class PauseMenu;
class Staff_manager;
class Statistic;
class TGameWidget;
class TaskList;
}  // namespace Plumo

class TGame : public GameTheater::StageListener {
 public:
  // Actor results the level acts on.
  static constexpr std::int32_t kIntroClosed = 5;
  static constexpr std::int32_t kReplay = 6;
  static constexpr std::int32_t kGoOn = 7;
  static constexpr std::int32_t kPauseResumed = 10;
  static constexpr std::int32_t kPauseRestart = 11;
  // The engine's code of the Escape key.
  static constexpr std::int32_t kEscapeKey = 24;

  // Registers itself as the running level.
  explicit TGame(Plumo::TGameWidget* owner);
  // Clears the registry only while it names this level.
  ~TGame() override;

  void OnActorClosed(std::wstring name, std::int32_t result) override;
  virtual void Update();
  virtual void UpdateF(float dt);
  virtual void Draw(Plumo::Graphics* g);
  virtual void DrawOverlay(Plumo::Graphics* g);
  virtual void KeyDown(std::int32_t key);
  // Escape opens the pause menu.
  virtual void KeyUp(std::int32_t key);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // With 0, opens the pause menu unless a pause menu or the result screen is open.
  virtual void Pause(std::int32_t reason);
  virtual void MouseDown(std::int32_t x, std::int32_t y, std::int32_t button);
  virtual void MouseUp(std::int32_t x, std::int32_t y, std::int32_t button);
  virtual void MouseMove(std::int32_t x, std::int32_t y);
  virtual void MouseDrag(std::int32_t x, std::int32_t y);

  // Survival: the elapsed time under "survivalLevelTime_" + reached level when it is longer.
  void SaveSurvivalTime();
  // Relax: "relaxLastTotalMoney" = "relaxTotalMoney", which grows by the level's money.
  void SaveRelaxTotals();
  // Runs again unless the pause menu is open; drops the owner's task dialog.
  void Resume();
  // An open pause menu closes as resumed.
  void PauseOnFocusLost();

  Plumo::TGameWidget* GetOwner() const { return owner; }

  // The level clock runs or stands.
  void SetTimerRunning(bool running) { timerRunning = running; }
  // Re-sorts the drawing order of the club floor (counted here).
  void SortStaticObjects() { ++sortRequests; }
  // Takes the amount from the money, stopping at 0.
  void SpendMoney(std::int32_t amount);
  // The hand object with that instance id, or none.
  Plumo::HandObject* FindHandObjectById(std::int32_t id) const;
  // Marks the level's cursor for a refresh (when there is a level); mode 0 sets the dragging
  // cursor, 1 the normal one, others nothing.
  static void UpdateCursor(TGame* level, std::int32_t mode);

  Plumo::Statistic* resultScreen = nullptr;  // not owned
  Plumo::PauseMenu* pauseMenu = nullptr;     // not owned
  std::uint8_t resultScreenShown = 0;
  // 'i' intro, 'p' paused; at the end the result letter 'G', 'S', 'N', 'U' or 'l'.
  char stateLetter = 'i';
  Plumo::TGameWidget* owner = nullptr;
  std::int32_t smiles = 0;
  std::int32_t totalCash = 0;
  std::int32_t money = 0;
  std::int32_t elapsed = 0;
  std::int32_t levelScore = 0;
  std::int32_t totalScore = 0;
  std::int32_t totalStars = 0;
  std::uint8_t stopped = 1;
  std::int32_t stars = 0;
  bool hoverActive = false;
  // The current device price outside classic mode; -1 none.
  std::int32_t devicePrice = -1;
  std::vector<std::int32_t> devicePriceLadder;
  std::int32_t devicePriceStep = 0;
  // Where walking bodies leave and enter the club floor.
  float exitX = 605.0f, exitY = 133.0f;
  Plumo::Staff_manager* staffManager = nullptr;  // not owned here
  std::int32_t staffMax = 0;
  std::int32_t staffCount = 0;
  Plumo::GameGraph* gameGraph = nullptr;  // not owned here
  // Not owned here: the level's registry, particle system and task list.
  Plumo::DeviceSystem* deviceSystem = nullptr;
  ParticleSystem* particles = nullptr;
  Plumo::TaskList* taskList = nullptr;
  // The carried item under the cursor; -1 none.
  std::int32_t heldObjectId = -1;
  std::vector<Plumo::HandObject*> handObjects;  // not owned here
  bool timerRunning = false;
  std::int32_t sortRequests = 0;
  bool cursorDirty = false;
  // The level's clients (not owned here).
  Plumo::ClientsManager* clientsManager = nullptr;
  // The third tutorial's client waiting for its juice.
  Plumo::Client* juiceTutorialClient = nullptr;
  // A client waits at the entrance for a free seat.
  std::uint8_t entranceWait = 0;
  // The bonus the level's score added for the time left; the time goals in ticks.
  std::int32_t timeBonus = 0;
  std::int32_t goldTime = 0;
  std::int32_t silverTime = 0;
  // The level's record; null when the level tables have none.
  const gameSystem::levelsSystem::LevelRecord* record = nullptr;
  const gameSystem::levelsSystem::LevelRecord* GetRecord() const { return record; }
  // A second past a goal still counts.
  bool IsWithinGoldTime() const { return std::int64_t{elapsed} - 100 <= goldTime; }
  bool IsWithinSilverTime() const { return std::int64_t{elapsed} - 100 <= silverTime; }
};

// Runs the game between the main menu and the levels: shows the comics, the map of stages, the
// level loading screen and the levels on the Stage, one screen code at a time, and writes the
// level results into the player profile when a level ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/widgets/Widget.h"
#include "game/shell/StageListener.h"

class TGame;

namespace Plumo {

class LoadThread;
class Map;
class TGameWidget;

class GameManager : public Widget, public GameTheater::StageListener {
 public:
  // Screen codes.
  static constexpr char kStartPlay = 'm';
  static constexpr char kLoadLevel = 'l';
  static constexpr char kPlayLevel = 'g';
  static constexpr char kEndComics = 'c';
  static constexpr char kGameComplete = 'o';

  // Results of the screens this manager listens to.
  static constexpr std::int32_t kMapLevelStarted = 3;
  static constexpr std::int32_t kLoadingDone = 13;
  static constexpr std::int32_t kGameNextLevel = 7;
  static constexpr std::int32_t kGameBackToMap = 8;
  static constexpr std::int32_t kGameRestart = 9;
  static constexpr std::int32_t kGameLeft = 0;

  explicit GameManager(char code);
  // Deletes a game widget still held.
  ~GameManager() override;

  void AddedToManager(WidgetManager* m) override;
  void RemovedFromManager(WidgetManager* m) override;
  // The first update switches to the screen of the code; later ones only count.
  void Update() override;

  void OnActorOpened(std::wstring name) override;
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // Creates and shows the screen of the current code.
  void SwitchScreen();
  // Classic level values, then the commit and the save. After a replay only the running totals
  // change.
  void StoreLevelResults(bool replay = false);
  bool IsGameJustCompleted();
  // Hands the game widget (and its level) to the application's deferred deletion, after which
  // the shared images nobody holds are purged.
  void ReleaseScreenWidget();

  TGameWidget* GetGameWidget() const { return mGameWidget; }
  Map* GetMapScreen() const { return mMapScreen; }
  LoadThread* GetLoadingScreen() const { return mLoadingScreen; }
  bool IsStarted() const { return mStarted; }

  // The started level's fastest time among the players (ticks, -1 none) and the player who set
  // it, handed over by the map; the level's opening page shows them.
  std::wstring BestTimeHolder;
  std::int32_t BestTime = -1;
  // The stars the replay that ended last added to the running total; 0 from each level's start.
  // The map's star counter counts them.
  std::int32_t ReplayStarsGained = 0;
  char ScreenCode = 0;

 private:
  // The level-end steps after "Game" closed with kGameNextLevel.
  void FinishLevel();
  // The records and totals of a finished level, in order (then the next level is reached) or
  // as a replay of the requested one; true for a replay.
  bool StoreFinishedLevel(TGame& level, std::int32_t reached, std::int32_t requested);
  // A won classic level played again from its result screen keeps its results first, as it does
  // when the player goes on, and is then replayed as the level it was.
  void KeepWonLevelBeforeItsReplay();
  // The replay branch of the level end: the replayed level's record and the running totals.
  void StoreReplayResults(std::int32_t requested);
  // The record of level `number` after the level's result: each value keeps its best (the most
  // served, stars and smiles, the lowest time), so a worse result changes none of them. The
  // growth of the served count and the star count.
  std::pair<std::int32_t, std::int32_t> StoreRecord(std::int32_t number, const TGame& level);
  // In survival, the longest survival time of the reached level; true when it changed.
  bool StoreSurvivalTime();
  void ShowComics(std::int32_t level, bool replaces);
  void ShowMap();
  void ShowLoadingScreen();
  void ShowLevel();

  Map* mMapScreen = nullptr;           // not owned: it queues itself for deletion
  TGameWidget* mGameWidget = nullptr;  // owned
  bool mStarted = false;
  LoadThread* mLoadingScreen = nullptr;  // not owned: it queues itself for deletion
};

}  // namespace Plumo

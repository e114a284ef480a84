// The play position: the game mode, the furthest classic level reached and the keep-map-selection
// flag; with the level requested on the map it answers which level to play and its stage.
#pragma once

#include <cstdint>
#include <functional>

namespace Plumo {

enum class GameMode : std::int32_t { Classic = 0, Survival = 1, Relax = 2 };

class Levels_Manager {
 public:
  static Levels_Manager& Instance();
  // Back to a fresh object, the profile reader included (tests).
  static void ResetForTests();
  virtual ~Levels_Manager() = default;

  // The reached level becomes n (kept within 0..GetLastLevel() + 1) unless that is lower; the
  // registry's FirstRaisedLevel takes it while it holds -1. Always true.
  bool RaiseLevel(std::int32_t n);
  // Stores the reached level as it is, lowering it too (within 0..GetLastLevel() + 1).
  void SetLevel(std::int32_t n);
  // Reached level + 1; clears the requested level.
  void NextLevel();
  std::int32_t GetLevel() const { return mReachedLevel; }
  std::int32_t GetLevelToPlay() const;
  bool IsReplay() const;
  // The level to play, at most the game's last level.
  std::int32_t GetCurrentLevel() const;
  std::int32_t GetLastLevel() const;
  bool IsStageFirstLevel() const;
  // Stage 1..8 of the level (-1: the current one); outside classic the requested stage or the
  // stage of the profile's level.
  std::int32_t GetStageOfLevel(std::int32_t level = -1) const;

  bool IsClassic() const { return mMode == GameMode::Classic; }
  bool IsSurvival() const { return mMode == GameMode::Survival; }
  bool IsRelax() const { return mMode == GameMode::Relax; }
  void SetMode(GameMode mode) { mMode = mode; }
  std::int32_t GetMode() const { return static_cast<std::int32_t>(mMode); }

  bool GetKeepMapSelection() const { return KeepMapSelection; }
  void ClearKeepMapSelection() { KeepMapSelection = false; }

  // Where the profile's "Level" comes from; without one, the player profile's Integer "Level"
  // (1 when it has none).
  void SetProfileLevelReader(std::function<std::int32_t()> reader);

  // Set by the game manager on its way to the map, read and cleared by the map.
  bool KeepMapSelection = false;

 private:
  Levels_Manager() = default;
  std::int32_t ClampReached(std::int64_t n) const;
  std::int32_t StageOf(std::int32_t level, bool nested) const;

  std::int32_t mReachedLevel = 0;
  GameMode mMode = GameMode::Classic;
  std::function<std::int32_t()> mProfileLevel;
};

}  // namespace Plumo

// The level lists of the three game modes, read once at start-up from the level files, and the
// lookup of a level record in the list of the current mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/DataFileError.h"

namespace gameSystem {

class levelsSystem {
 public:
  // Both tell which file failed and why.
  class cantLoadFile : public Plumo::DataFileError {
   public:
    explicit cantLoadFile(std::string why = "cantLoadFile") : DataFileError(std::move(why)) {}
  };
  class levelNotFound : public Plumo::DataFileError {
   public:
    explicit levelNotFound(std::string why = "levelNotFound") : DataFileError(std::move(why)) {}
  };

  struct LevelDeviceEntry {
    std::string name;
    // x, y, for sale, flag, value.
    std::array<std::int32_t, 5> values{};
  };

  struct LevelTaskEntry {
    std::string name;
    std::string text;
    std::int32_t count = 0;
  };

  struct LevelRecord {
    std::int32_t number = 0;
    std::int32_t goldTime = 12000;  // ticks of 10 ms
    std::int32_t goldScore = 140;
    std::int32_t silverScore = 40;
    std::int32_t silverTime = 22000;  // ticks of 10 ms
    std::int32_t smileScore = 3;
    std::int32_t levelScore = 10;
    std::int32_t startMoney = 0;
    std::int32_t smilesLimit = 8;
    std::int32_t scorePerSecond = 1;
    std::int32_t staffAtStart = 1;
    std::int32_t staffMax = 1;
    std::vector<LevelDeviceEntry> devices;
    std::vector<LevelTaskEntry> tasks;
  };

  using LevelList = std::vector<std::unique_ptr<LevelRecord>>;

  // The level files below the data folder.
  static constexpr const wchar_t* kClassicFile = L"\\data\\properties\\levels.json";
  static constexpr const wchar_t* kRelaxFile = L"\\data\\properties\\levels_relax.json";
  static constexpr const wchar_t* kSurvivalFile = L"\\data\\properties\\levels_survival.json";

  static levelsSystem& Instance();
  // Empties the three lists (tests).
  static void ResetForTests();

  // Each reads its file; a file that does not parse throws cantLoadFile, a gap in the level
  // numbers levelNotFound (records read before it stay).
  void LoadLevels();
  void LoadRelaxLevels();
  void LoadSurvivalLevels();
  // The same from text in memory, into the list of the mode (0 classic, 1 survival, 2 relax).
  void LoadFromText(std::int32_t mode, const std::string& text, const std::string& fileName);

  // Record n of the current mode's list, shared; throws levelNotFound.
  const LevelRecord& GetLevel(std::int32_t n) const;
  const LevelRecord& GetCurrentLevel() const;
  // Device type ids of record n in order; empty when it does not exist.
  std::vector<std::int32_t> GetLevelDeviceTypes(std::int32_t n) const;
  const LevelList& GetList(std::int32_t mode) const;

 private:
  levelsSystem() = default;
  LevelList& ListOf(std::int32_t mode);
  void LoadFile(std::int32_t mode, const wchar_t* path, const char* fileName, const char* logText);

  LevelList mClassic;
  LevelList mRelax;
  LevelList mSurvival;
};

}  // namespace gameSystem

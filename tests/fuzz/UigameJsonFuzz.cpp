// uigame.json over arbitrary text; the play position then reads the stage ranges it gave.
#include <algorithm>

#include "game/data/Levels_Manager.h"
#include "game/shell/TInstances.h"
#include "tests/fuzz/SettingsFuzz.h"

// Reads the settings, makes them the shared Params and moves the play position through levels
// around the limits they give.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using settingsfuzz::Require;
  Plumo::TXML_params p{Plumo::TXML_params::NoLoad{}};
  p.LoadUIText(std::string(reinterpret_cast<const char*>(data), size));
  // Both lists keep their fixed lengths whatever the text held.
  Require(p.smileThresholds.size() == 6 && p.stageNumbers.size() == 8);
  // Params points at a local object, so it must be cleared before this function returns.
  Plumo::TInstances::Instance().Params = &p;
  Plumo::Levels_Manager::ResetForTests();
  Plumo::Levels_Manager& position = Plumo::Levels_Manager::Instance();
  const std::int32_t last = position.GetLastLevel();
  for (const std::int32_t level : {-1, 0, 1, 9, 64, 65, last, last + 1, 2147483647}) {
    position.RaiseLevel(level);
    const std::int32_t stage = position.GetStageOfLevel(level);
    Require(stage >= 1 && stage <= 8);
    position.NextLevel();
    // Widened first, because adding 1 to a last level of 2147483647 would overflow 32 bits.
    const std::int64_t top = static_cast<std::int64_t>(position.GetLastLevel()) + 1;
    // The level may pass the last one by one. If the last level is -5, top is -4 and the upper
    // bound becomes 0.
    Require(position.GetLevel() >= 0 && position.GetLevel() <= std::max<std::int64_t>(top, 0));
    position.IsStageFirstLevel();
    position.GetCurrentLevel();
  }
  Plumo::TInstances::Instance().Params = nullptr;
  Plumo::TakeDataProblems();
  return 0;
}

// The level file reader over arbitrary text, into each mode's list, then every lookup on what it
// kept. The reader may throw only its own two exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/levelsSystem.h"

// Loads one text as the level list of a single mode, then holds the lookups by number against the
// list itself. Both singletons are reset first, so nothing carries over from the previous input.
// GetLevel takes no mode, so SetMode has to get the same value as LoadFromText. Any other
// exception type escapes and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gameSystem::levelsSystem;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t mode = size > 0 ? data[0] % 3 : 0;
  levelsSystem::ResetForTests();
  Plumo::Levels_Manager::ResetForTests();
  Plumo::Levels_Manager::Instance().SetMode(static_cast<Plumo::GameMode>(mode));
  levelsSystem& levels = levelsSystem::Instance();
  try {
    levels.LoadFromText(mode, text, "levels.json");
  } catch (const levelsSystem::cantLoadFile&) {
  } catch (const levelsSystem::levelNotFound&) {
  }
  const levelsSystem::LevelList& list = levels.GetList(mode);
  const std::int32_t count = static_cast<std::int32_t>(list.size());
  // Runs from one before the list to one past it; an empty list still tries -1 and 0.
  for (std::int32_t n = -1; n <= count; ++n) {
    const bool found = n >= 0 && n < count;
    try {
      const levelsSystem::LevelRecord& record = levels.GetLevel(n);
      // Compares addresses, so an equal copy fails as well.
      if (!found || &record != list[n].get()) std::abort();
    } catch (const levelsSystem::levelNotFound&) {
      if (found) std::abort();
    }
    // For an absent level this lookup must return an empty list, not throw.
    if (levels.GetLevelDeviceTypes(n).size() != (found ? list[n]->devices.size() : 0)) {
      std::abort();
    }
  }
  Plumo::TakeDataProblems();
  return 0;
}

// The bonus panel's, chooser's and list's layout readers over arbitrary text: nothing may throw or
// crash, and text that is not JSON leaves every layout and the offsets as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/data/DataLog.h"
#include "game/devices/bonus_ui/BonusLayouts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  try {
    gameSystem::BonusDrawerLayout drawer;
    drawer.position_x = -5;
    std::vector<gameSystem::BonusIconOffset> offsets{{-5, -5}};
    const bool read = gameSystem::ReadBonusDrawerLayout(text, size, drawer, offsets);
    if (!read && (drawer.position_x != -5 || offsets.size() != 1)) std::abort();
    // One entry per member of "bonuses_offset", never more than the text could name.
    if (read && offsets.size() > size) std::abort();

    gameSystem::BonusSelectorLayout window;
    window.sliderX = -5;
    if (!gameSystem::ReadBonusSelectorLayout(text, size, window) && window.sliderX != -5)
      std::abort();

    gameSystem::BonusSelectorItemLayout list;
    list.tabsDeltaY = -5;
    if (!gameSystem::ReadBonusSelectorItemLayout(text, size, list) && list.tabsDeltaY != -5)
      std::abort();
  } catch (...) {
    std::abort();
  }
  Plumo::TakeDataProblems();
  return 0;
}

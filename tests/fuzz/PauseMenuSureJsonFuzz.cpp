// The leave-level confirmation's layout reader over arbitrary text: nothing may throw or crash,
// and a rejected file leaves the layout as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/data/DataLog.h"
#include "game/menus/PauseMenuSureLayout.h"
#include "game/menus/notices/DialogLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameScreens::DialogLayout layout;
  layout.x = -100;
  layout.okX = -1000;
  try {
    const bool read =
        Plumo::ReadPauseMenuSureLayout(reinterpret_cast<const char*>(data), size, layout);
    if (!read && (layout.x != -100 || layout.okX != -1000)) std::abort();
  } catch (...) {
    std::abort();
  }
  Plumo::TakeDataProblems();
  return 0;
}

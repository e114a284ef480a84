// The options dialog's and the pause menu's layout readers over the same arbitrary text: nothing
// may throw or crash, and a rejected file leaves every field as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/data/DataLog.h"
#include "game/menus/OptionsLayout.h"
#include "game/menus/PauseMenuLayout.h"

namespace {

constexpr std::int32_t kMark = -12345;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  try {
    Plumo::OptionsLayout options;
    options.origin.x = kMark;
    options.ok.y = kMark;
    if (!Plumo::ReadOptionsLayout(text, size, options) &&
        (options.origin.x != kMark || options.ok.y != kMark))
      std::abort();
    Plumo::PauseMenuLayout pause;
    pause.origin.x = kMark;
    pause.restartButton.y = kMark;
    if (!Plumo::ReadPauseMenuLayout(text, size, pause) &&
        (pause.origin.x != kMark || pause.restartButton.y != kMark))
      std::abort();
  } catch (...) {
    std::abort();
  }
  Plumo::TakeDataProblems();
  return 0;
}

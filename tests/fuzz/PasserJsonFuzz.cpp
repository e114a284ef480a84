// passer.json over arbitrary text: the types, then a street run on every stage with passers of
// each type, the timers and the frame updates. No crash and no endless re-draw of a walker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/club/Passer.h"
#include "game/club/PassersManager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::PassersManager street;
  street.LoadTypesText(std::string(reinterpret_cast<const char*>(data), size));
  if (street.delays.size() != street.types.size()) std::abort();
  for (std::int32_t level : {1, 20, 60}) {
    Plumo::Levels_Manager::Instance().SetLevel(level);
    street.CollectTypesForStage();
    for (std::size_t i = 0; i < street.types.size() && i < 16; ++i) {
      street.CreatePasser(static_cast<std::int32_t>(i), (i % 3) == 0);
      street.CreatePasser(Plumo::Passer::kClientLook, false);
    }
    for (int tick = 0; tick < 50; ++tick) {
      street.Update();
      street.UpdateF(1.0f);
    }
  }
  Plumo::TakeDataProblems();
  return 0;
}

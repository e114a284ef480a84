// The result screen's layout reader over arbitrary text: nothing may throw or crash, and the
// zones it finds are never more than the "Zones" object could name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/data/DataLog.h"
#include "game/results/StatisticLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::StatisticLayout layout;
  Plumo::ReadStatisticLayout(reinterpret_cast<const char*>(data), size, layout);
  if (layout.mZones.size() > size) std::abort();
  Plumo::TakeDataProblems();
  return 0;
}

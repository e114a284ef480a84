// personnel.json over arbitrary text.
#include "tests/fuzz/SettingsFuzz.h"

// Whatever the text held, box prices and box counts must end up equally long, and the shared staff
// table checks must pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::TXML_params p{Plumo::TXML_params::NoLoad{}};
  p.LoadPersonText(std::string(reinterpret_cast<const char*>(data), size));
  settingsfuzz::Require(p.boxPrices.size() == p.boxCounts.size());
  settingsfuzz::CheckStaffTables(p);
  Plumo::TakeDataProblems();
  return 0;
}

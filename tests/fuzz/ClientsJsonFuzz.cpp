// clients.json over arbitrary text.
#include "tests/fuzz/SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Plumo::TXML_params p{Plumo::TXML_params::NoLoad{}};
  // The text is built with its explicit size, so zero bytes in the input reach the reader too.
  p.LoadClientsText(std::string(reinterpret_cast<const char*>(data), size));
  settingsfuzz::CheckClientTables(p);
  Plumo::TakeDataProblems();
  return 0;
}

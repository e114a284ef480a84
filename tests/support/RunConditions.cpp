#include "tests/support/RunConditions.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Defined by AddressSanitizer's runtime only.
extern "C" void __asan_init() __attribute__((weak));

namespace testsupport {

bool underAddressSanitizer() { return &__asan_init != nullptr; }

void useAllocatedDisplay() {
  const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
  if (!count || std::atoi(count) < 1) return;
  const char* type = std::getenv("CTEST_RESOURCE_GROUP_0");
  const char* slots = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
  if (!type || std::strcmp(type, "displays") != 0 || !slots) return;
  // "id:d99,slots:1"
  const std::string value = slots;
  const std::string prefix = "id:d";
  if (value.compare(0, prefix.size(), prefix) != 0) return;
  const std::string number = value.substr(prefix.size(), value.find(',') - prefix.size());
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  // Taken once: programs this one starts inherit DISPLAY, or set their own.
  unsetenv("CTEST_RESOURCE_GROUP_COUNT");
}

}  // namespace testsupport

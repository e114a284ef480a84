#include "tests/support/RunConditions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Defined by AddressSanitizer's runtime only.
extern "C" void __asan_init() __attribute__((weak));

namespace testsupport {

bool underAddressSanitizer() { return &__asan_init != nullptr; }

namespace {

// The display numbers of the pool, in order; none when the list holds anything else.
std::vector<std::string> poolDisplays(const char* list) {
  std::vector<std::string> numbers;
  std::istringstream in(list);
  for (std::string number; in >> number;) {
    if (number.find_first_not_of("0123456789") != std::string::npos) return {};
    numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

void useDisplayFromPool() {
  const char* list = std::getenv("VANTOREL_DISPLAY_POOL");
  const char* locks = std::getenv("VANTOREL_DISPLAY_LOCKS");
  if (!list || !locks) return;
  const std::vector<std::string> numbers = poolDisplays(list);
  if (numbers.empty()) return;
  // The pool has a display per test the run starts at once, so one is free but for a moment.
  for (;;) {
    for (const std::string& number : numbers) {
      const std::string path = std::string(locks) + "/display-" + number + ".lock";
      const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) continue;
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // The lock is held until this process ends; programs it starts keep DISPLAY.
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("VANTOREL_DISPLAY_POOL");
        return;
      }
      close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace testsupport

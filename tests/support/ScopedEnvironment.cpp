/*
 * One helper both applies the new value and puts the saved one back.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>
#include <utility>

namespace testsupport {
namespace {

void put(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : mName(std::move(name)) {
  // Copied before put, which may invalidate getenv's pointer; an unset variable leaves mPrevious
  // empty, so the destructor removes it.
  if (const char* previous = std::getenv(mName.c_str())) mPrevious = previous;
  put(mName, value);
}

ScopedEnvironment::~ScopedEnvironment() { put(mName, mPrevious); }

}  // namespace testsupport

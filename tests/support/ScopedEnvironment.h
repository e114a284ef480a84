// Sets or removes an environment variable for its lifetime, then puts back what was there.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

class ScopedEnvironment {
 public:
  // Sets the variable to `value`, or removes it when there is none.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string mName;
  std::optional<std::string> mPrevious;
};

}  // namespace testsupport

// An environment variable changed for a scope is back as it was after it, set or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/ScopedEnvironment.h"

namespace {

// Sets up each starting state of one variable, changes it through nested scopes and reads it back
// after every step.
constexpr char kName[] = "VANTOREL_SCOPED_ENVIRONMENT_TEST";

std::optional<std::string> current() {
  const char* value = std::getenv(kName);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ScopedEnvironment, PutsBackWhatWasThere) {
  const std::optional<std::string> none;
  // An empty value and an unset variable are different states, so the last two cases fail if one
  // is restored as the other.
  const struct {
    std::optional<std::string> before, during;
  } cases[] = {{none, "d3d9"}, {"d3d8", none}, {"d3d8", "d3d9"}, {"", none}, {none, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.value_or("(unset)") + " -> " + c.during.value_or("(unset)"));
    if (c.before)
      setenv(kName, c.before->c_str(), 1);
    else
      unsetenv(kName);
    {
      const testsupport::ScopedEnvironment outer(kName, c.during);
      EXPECT_EQ(current(), c.during);
      {
        // The inner scope must give back what the outer one set, even when that is unset, and not
        // the value from before both.
        const testsupport::ScopedEnvironment inner(kName, "opengl");
        EXPECT_EQ(current(), "opengl");
      }
      EXPECT_EQ(current(), c.during);
    }
    EXPECT_EQ(current(), c.before);
  }
  unsetenv(kName);
}

}  // namespace

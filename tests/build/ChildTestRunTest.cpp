// A test run again in a child process counts only when the child ran that test alone and it
// passed, whatever the parent's run asked of GoogleTest through the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildTestRun.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

// Runs the helper test in a child process under several environments and checks which results
// ranAlone accepts, then gives ranAlone results filled in by hand, with no child started. In the
// first part the wanted ending reaches the child through an environment variable, so it has to be
// set before runInChild and stay set until that returns.
constexpr char kEndingVariable[] = "VANTOREL_CHILD_TEST_ENDING";
constexpr char kHelper[] = "ChildTestRunHelper.DISABLED_EndsAsAsked";

// Run by the tests below in a child: passes, skips or fails as the variable asks.
TEST(ChildTestRunHelper, DISABLED_EndsAsAsked) {
  const char* asked = std::getenv(kEndingVariable);
  // Without the variable there is no ending to act on, and a std::string must not be built from a
  // null pointer, so the test skips before the next line.
  if (!asked) GTEST_SKIP() << "run by the tests below";
  const std::string ending = asked;
  if (ending == "skip") GTEST_SKIP() << "asked to skip";
  EXPECT_EQ(ending, "pass");
}

struct Variable {
  const char* name;
  const char* value;
};

struct ChildCase {
  const char* what;
  const char* test;
  const char* ending;
  std::vector<Variable> parentRun;  // what the parent's run was given
  bool counts;
};

TEST(ChildTestRun, CountsOnlyTheNamedTestRunAloneAndPassed) {
  // GoogleTest by default exits with 0 when the filter matches nothing or the test skips, so
  // refusing those cases takes more than the exit status. With two shards a single selected test
  // falls to shard 0, so a child that obeyed index 1 would run nothing. A brief run leaves out the
  // lines of passing tests.
  const ChildCase cases[] = {
      {"passed", kHelper, "pass", {}, true},
      {"in a shard that would not hold it",
       kHelper,
       "pass",
       {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "1"}},
       true},
      {"in a brief run", kHelper, "pass", {{"GTEST_BRIEF", "1"}}, true},
      {"a name that matches nothing", "ChildTestRunHelper.DISABLED_Renamed", "pass", {}, false},
      {"skipped", kHelper, "skip", {}, false},
      {"failed", kHelper, "fail", {}, false},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> run;
    for (const Variable& v : c.parentRun)
      run.push_back(std::make_unique<testsupport::ScopedEnvironment>(v.name, v.value));
    const testsupport::ScopedEnvironment ending(kEndingVariable, c.ending);
    const std::string test = c.test;
    const testsupport::ChildResult result =
        testsupport::runInChild([&] { return testsupport::execTestAlone(test); });
    EXPECT_EQ(static_cast<bool>(testsupport::ranAlone(result, kHelper)), c.counts) << result.output;
  }
}

TEST(ChildTestRun, EndsThatNoOutputCanMakeGood) {
  const std::string passed = "[ RUN      ] A.B\n[       OK ] A.B (3 ms)\n[  PASSED  ] 1 test.\n";
  testsupport::ChildResult killed;
  killed.signal = 9;
  killed.output = passed;
  testsupport::ChildResult timedOut;
  timedOut.timedOut = true;
  // Exit status 0 and a passing output leave the timeout flag as the only ground for refusal.
  timedOut.exited = true;
  timedOut.exitStatus = 0;
  timedOut.output = passed;
  testsupport::ChildResult failedAtExit;
  failedAtExit.exited = true;
  failedAtExit.exitStatus = 23;
  failedAtExit.output = passed + "LeakSanitizer: detected memory leaks\n";
  testsupport::ChildResult another;
  another.exited = true;
  another.exitStatus = 0;
  another.output =
      "[ RUN      ] A.B\n[       OK ] A.B (3 ms)\n[ RUN      ] A.C\n[       OK ] A.C (1 ms)\n"
      "[  PASSED  ] 2 tests.\n";
  testsupport::ChildResult good;
  good.exited = true;
  good.exitStatus = 0;
  // No newline follows the noise, so the RUN marker starts in the middle of a line and must still
  // be found.
  good.output = "noise" + passed;
  const struct {
    const char* what;
    const testsupport::ChildResult& result;
    bool counts;
  } cases[] = {{"killed", killed, false},
               {"timed out", timedOut, false},
               {"failed at exit", failedAtExit, false},
               {"another test besides", another, false},
               {"passed after other output", good, true}};
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<bool>(testsupport::ranAlone(c.result, "A.B")), c.counts) << c.what;
}

}  // namespace

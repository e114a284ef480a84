/*
 * Restarts the running test binary with a filter for one test, and judges the result from
 * GoogleTest's printed lines as well as the exit status. execTestAlone() belongs in the child and
 * ranAlone() in the parent, once the child's output has been collected.
 */
#include "tests/support/ChildTestRun.h"

#include <unistd.h>

#include <cstdlib>

namespace testsupport {
namespace {

constexpr char kRunMark[] = "[ RUN      ] ";

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

int execTestAlone(const std::string& test, const char* name) {
  // Variables of the parent's run that would make the child run another set of tests, or write
  // over the parent's report.
  for (const char* name :
       {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
    unsetenv(name);
  // readlink writes no terminator; the zeroed buffer and the size less one supply it.
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return 127;
  const std::string filter = "--gtest_filter=" + test;
  // Flags on the command line win over the GTEST_ variables, so brief mode or coloured output set
  // there can't change the lines that ranAlone() looks for. execl returns only on failure.
  execl(self, name ? name : self, filter.c_str(), "--gtest_also_run_disabled_tests",
        "--gtest_brief=0", "--gtest_repeat=1", "--gtest_color=no", static_cast<char*>(nullptr));
  return 127;
}

// The first fault that applies is reported, so the order goes from the broadest cause to the
// narrowest. The newline or " (" after the name stops Suite.Load from matching Suite.LoadTwice.
testing::AssertionResult ranAlone(const ChildResult& result, const std::string& test) {
  std::string fault;
  if (result.timedOut)
    fault = "the child timed out";
  else if (!result.exited)
    fault = "the child was killed by signal " + std::to_string(result.signal);
  else if (count(result.output, kRunMark) == 0)
    fault = "the child ran no test";
  else if (!has(result.output, kRunMark + test + "\n"))
    fault = "the child did not run " + test;
  else if (count(result.output, kRunMark) != 1)
    fault = "the child ran other tests besides " + test;
  else if (has(result.output, "[  SKIPPED ] " + test + " ("))
    fault = test + " skipped";
  else if (!has(result.output, "[       OK ] " + test + " (") ||
           !has(result.output, "[  PASSED  ] 1 test."))
    fault = test + " did not pass";
  else if (result.exitStatus != 0)
    fault = "the child ended with status " + std::to_string(result.exitStatus);
  if (fault.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << fault << "; its output:\n" << result.output;
}

}  // namespace testsupport

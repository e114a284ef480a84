// Runs one test of this test program again in a child process, and tells from the child's output
// whether exactly that test ran and passed: a child whose filter matches nothing, whose test
// skips, or whose shard holds no test ends with status 0 all the same.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

// In the child (a runInChild or RunningChild body): replaces the process with this program running
// only `test` ("Suite.Name", disabled or not), whatever sharding, output file or brief mode the
// parent was given through the environment; returns 127 when the program could not start. The
// program is started under `name` (argv[0]), its path when null.
int execTestAlone(const std::string& test, const char* name = nullptr);

// Whether the child ended well after running `test` and only it, and that test passed; the
// reason and the child's output when not.
testing::AssertionResult ranAlone(const ChildResult& result, const std::string& test);

}  // namespace testsupport

// Test entry: no test may block on a message box or a sound card, and none may write to the
// user's real per-user folder. A test run by the test command draws on a display of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/seams/Seams.h"
#include "tests/support/DataHomeReset.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testsupport::useDisplayFromPool();
  // With the software GL driver's rasterising threads alive at exit, LeakSanitizer's exit-time
  // tracer crashes ("Tracer caught signal 11") after a drawing test has passed: under the
  // sanitizers the driver rasterises on the drawing thread.
  if (testsupport::underAddressSanitizer()) setenv("LP_NUM_THREADS", "0", 0);
  platform::setMessageBoxAnswer(0);
  testsupport::TempDataHome dataHome;
  testing::UnitTest::GetInstance()->listeners().Append(
      new testsupport::DataHomeReset(dataHome.path()));
  return RUN_ALL_TESTS();
}

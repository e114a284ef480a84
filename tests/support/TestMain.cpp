// Test entry: no test may block on a message box or a sound card, and none may write to the
// user's real per-user folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/seams/Seams.h"
#include "tests/support/TempDataHome.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::setMessageBoxAnswer(0);
  testsupport::TempDataHome dataHome;
  return RUN_ALL_TESTS();
}

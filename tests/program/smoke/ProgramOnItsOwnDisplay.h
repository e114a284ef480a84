// The built program's surroundings for a test: XDG_DATA_HOME with a windowed per-user settings
// file; a runtime folder of its own, so that the instance marker never meets a running game or
// another test; a display of its own, large enough for a window, whatever display the machine has.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/TempDataHome.h"
#include "tests/support/VirtualDisplay.h"

namespace programtest {

class ProgramOnItsOwnDisplay : public ::testing::Test {
 protected:
  virtual int DesktopWidth() const { return 1920; }
  virtual int DesktopHeight() const { return 1080; }

  void SetUp() override {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) mPreviousRuntime = runtime;
    setenv("XDG_RUNTIME_DIR", mRuntime.path().c_str(), 1);
    if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    mDisplay = std::make_unique<testsupport::VirtualDisplay>(DesktopWidth(), DesktopHeight());
    ASSERT_TRUE(mDisplay->running()) << "Xvfb did not start";
    mDisplayVariable = std::make_unique<testsupport::DisplayVariable>(mDisplay->name());
    mUser = std::filesystem::path(mHome.path()) / "Korvanta" / "VantorelYolv";
    std::filesystem::create_directories(mUser);
    std::ofstream(mUser / "settings_reg.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
           "  <Boolean id=\"IsWindowed\">true</Boolean>\n</Properties>\n";
  }

  void TearDown() override {
    mDisplayVariable.reset();
    if (mPreviousRuntime.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", mPreviousRuntime.c_str(), 1);
    }
  }

  std::unique_ptr<testsupport::VirtualDisplay> mDisplay;
  std::unique_ptr<testsupport::DisplayVariable> mDisplayVariable;
  testsupport::TempDataHome mHome;
  testsupport::TempFolder mRuntime;
  std::string mPreviousRuntime;
  std::filesystem::path mUser;
};

}  // namespace programtest

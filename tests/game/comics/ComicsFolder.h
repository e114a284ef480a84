// A temporary folder made the working folder, as the program's own folder is when it runs, for
// tests that read comics files by their data paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDataHome.h"

namespace comicstest {

class ComicsFolder : public ::testing::Test {
 protected:
  ComicsFolder() : mPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(mFolder.path());
  }
  ~ComicsFolder() override { std::filesystem::current_path(mPrevious); }

  void write(const std::string& relative, const std::string& text) {
    mFolder.write(relative, text);
  }

  testsupport::TempFolder mFolder;
  std::filesystem::path mPrevious;
};

}  // namespace comicstest

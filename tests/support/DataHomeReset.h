// After each test the program's per-user folder is emptied of what the test left there: its files
// and the folders it made go, and the folders that were there before it stay, emptied, so that a
// folder path the code keeps from an earlier test still leads somewhere.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class DataHomeReset : public testing::EmptyTestEventListener {
 public:
  explicit DataHomeReset(std::string folder) : mFolder(std::move(folder)) {}

  void OnTestStart(const testing::TestInfo& test) override;
  void OnTestEnd(const testing::TestInfo& test) override;

 private:
  std::string mFolder;
  // The folders below mFolder at the test's start, parents first, with their permissions.
  std::vector<std::pair<std::filesystem::path, std::filesystem::perms>> mKept;
};

}  // namespace testsupport

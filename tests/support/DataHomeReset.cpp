/*
 * Lists the folders present when a test starts, then at its end deletes everything under the data
 * folder and makes the listed folders again, empty and with their old permissions. mKept carries
 * the list from one hook to the other.
 */
#include "tests/support/DataHomeReset.h"

#include <algorithm>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

void DataHomeReset::OnTestStart(const testing::TestInfo&) {
  mKept.clear();
  std::error_code error;
  for (fs::recursive_directory_iterator it(mFolder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error))
      mKept.emplace_back(it->path(), it->status(error).permissions());
  }
  // Parents before their children, for making them again in order.
  std::sort(mKept.begin(), mKept.end());
}

void DataHomeReset::OnTestEnd(const testing::TestInfo&) {
  // Paths are gathered before any is removed, because it is unspecified whether an open
  // directory_iterator notices removals.
  std::vector<fs::path> left;
  std::error_code error;
  for (fs::directory_iterator it(mFolder, error), end; !error && it != end; it.increment(error))
    left.push_back(it->path());
  for (const fs::path& path : left) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  for (const auto& [folder, permissions] : mKept) {
    std::error_code ignored;
    fs::create_directory(folder, ignored);
    fs::permissions(folder, permissions, ignored);
  }
  mKept.clear();
}

}  // namespace testsupport

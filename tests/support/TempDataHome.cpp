/*
 * Makes throwaway folders with mkdtemp and removes them in the destructors, one of them at a time
 * serving as the process's XDG_DATA_HOME. gOutermost links nested TempDataHome objects to the
 * first: they copy its path and leave both environment and folder to it, so it has to outlive
 * them.
 */
#include "tests/support/TempDataHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

std::string makeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantorel-test-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated copy
  // of the pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  return buffer.data();
}

// The outermost live per-user folder.
const TempDataHome* gOutermost = nullptr;

}  // namespace

TempDataHome::TempDataHome() {
  if (gOutermost) {
    mPath = gOutermost->path();
    mShared = true;
    return;
  }
  mPath = makeTempFolder();
  gOutermost = this;
  if (const char* previous = std::getenv("XDG_DATA_HOME")) {
    mPrevious = previous;
    mHadPrevious = true;
  }
  setenv("XDG_DATA_HOME", mPath.c_str(), 1);
}

TempDataHome::~TempDataHome() {
  if (mShared) return;
  gOutermost = nullptr;
  // The flag tells a variable that was set but empty from one that was not set at all.
  if (mHadPrevious)
    setenv("XDG_DATA_HOME", mPrevious.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

TempFolder::TempFolder() : mPath(makeTempFolder()) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path full = std::filesystem::path(mPath) / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full.string();
}

}  // namespace testsupport

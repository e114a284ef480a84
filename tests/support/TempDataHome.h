// A temporary per-user folder: points XDG_DATA_HOME at a fresh folder for the object's lifetime
// and removes it afterwards. One made while another lives shares the outer folder and leaves the
// environment alone: the code keeps the first per-user folder it finds for the whole program
// (test programs empty it between tests, see DataHomeReset).
#pragma once

#include <string>

namespace testsupport {

class TempDataHome {
 public:
  TempDataHome();
  ~TempDataHome();
  TempDataHome(const TempDataHome&) = delete;
  TempDataHome& operator=(const TempDataHome&) = delete;

  const std::string& path() const { return mPath; }

 private:
  std::string mPath;
  std::string mPrevious;
  bool mHadPrevious = false;
  bool mShared = false;
};

// A fresh temporary folder removed with its contents when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return mPath; }
  // Writes a file below the folder (parents made) and returns its full path.
  std::string write(const std::string& relative, const std::string& bytes) const;

 private:
  std::string mPath;
};

}  // namespace testsupport

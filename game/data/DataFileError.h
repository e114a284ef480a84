// A data file the game cannot run without that failed, told with the file and the reason, as
// "data/properties/levels.json is missing".
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Plumo {

class DataFileError : public std::exception {
 public:
  explicit DataFileError(std::string why) : mWhy(std::move(why)) {}
  const char* what() const noexcept override { return mWhy.c_str(); }

 private:
  std::string mWhy;
};

// Why a data file below the program's folder could not be read: " is missing" or
// " cannot be read".
std::string DataFileReadFailure(const std::wstring& path);

}  // namespace Plumo

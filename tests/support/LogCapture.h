// Collects the engine's diagnostic lines while it lives (one at a time per process).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // How many lines equal text.
  int count(const std::string& text) const;
  bool has(const std::string& text) const { return count(text) > 0; }
  void clear();

 private:
  static void sink(const char* text);
  mutable std::mutex mMutex;
  std::vector<std::string> mLines;
};

}  // namespace testsupport

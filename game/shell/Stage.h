// The screen switcher. Only the fields callers use so far.
#pragma once

#include <cstdint>

namespace GameTheater {

class Stage {
 public:
  static constexpr std::int32_t kNoRequestedLevel = -10;

  // The one switcher, made on first use.
  static Stage& Instance();
  virtual ~Stage() = default;

  // The level picked on the map, kNoRequestedLevel for none (0 before the main menu first runs).
  std::int32_t RequestedLevel = 0;

 private:
  Stage() = default;
};

}  // namespace GameTheater

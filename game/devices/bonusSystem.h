// The bonus catalogue. Only what callers use so far.
#pragma once

namespace gameSystem {

class bonusSystem {
 public:
  // The one catalogue, made (and loaded) on first use.
  static bonusSystem& Instance();
  virtual ~bonusSystem() = default;

 private:
  bonusSystem() = default;
};

}  // namespace gameSystem

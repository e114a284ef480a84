// Stand-in for the bonus catalogue: only the calls made so far, over records a caller adds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gameSystem {

class bonusSystem {
 public:
  // The kinds whose bonus places an object of its own.
  static constexpr std::int32_t BONUS_ENERGY_BAR = 0;
  static constexpr std::int32_t BONUS_FREEZE = 2;
  static constexpr std::int32_t BONUS_FAN = 4;
  static constexpr std::int32_t BONUS_SHOP = 5;
  static constexpr std::int32_t BONUS_RELAX_CHAIR = 6;
  static constexpr std::int32_t BONUS_DEVICE_UPGRADE = 7;
  static constexpr std::int32_t BONUS_ROBOT_TRAINER = 9;
  static constexpr std::int32_t BONUS_ROBOT_FIXER = 14;
  static constexpr std::int32_t BONUS_ADVERT_ROBOT = 15;

  struct BonusRecord {
    std::int32_t kind = 0;
    std::int32_t uid = -1;
    bool owned = false;
  };

  // The one catalogue, made on first use.
  static bonusSystem& Instance();
  virtual ~bonusSystem() = default;

  // Owned flags from the profile's "Bonus_%0*d" keys.
  void RefreshOwned();
  // The picture folder of the object the bonus places; empty for -1, an unknown uid or a bonus
  // that places nothing.
  std::string GetDeviceImageFolder(std::int32_t uid) const;
  const BonusRecord* FindByUid(std::int32_t uid) const;

  // Records of the catalogue (tests).
  void AddRecordForTests(std::int32_t kind, std::int32_t uid);
  void ResetForTests() { mRecords.clear(); }

 private:
  bonusSystem() = default;

  std::vector<BonusRecord> mRecords;
};

}  // namespace gameSystem

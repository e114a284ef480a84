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
  static constexpr std::int32_t BONUS_ARTICLE = 1;
  static constexpr std::int32_t BONUS_FREEZE = 2;
  static constexpr std::int32_t BONUS_SHOWER = 3;
  static constexpr std::int32_t BONUS_FAN = 4;
  static constexpr std::int32_t BONUS_SHOP = 5;
  static constexpr std::int32_t BONUS_RELAX_CHAIR = 6;
  static constexpr std::int32_t BONUS_DEVICE_UPGRADE = 7;
  static constexpr std::int32_t BONUS_DEVICE_UPGRADE_SECOND = 8;
  static constexpr std::int32_t BONUS_ROBOT_TRAINER = 9;
  static constexpr std::int32_t BONUS_RELAX_OPEN = 10;
  static constexpr std::int32_t BONUS_SURVIVAL_OPEN = 12;
  static constexpr std::int32_t BONUS_ROBOT_FIXER = 14;
  static constexpr std::int32_t BONUS_ADVERT_ROBOT = 15;

  struct BonusRecord {
    std::int32_t kind = 0;
    std::int32_t uid = -1;
    bool owned = false;
    // Where the award room shows it, and what it costs (-1: never bought with stars).
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    std::int32_t starsCost = -1;
    bool additional = false;
    bool nextToBuy = false;
    std::int32_t pyroX = 0;
    std::int32_t pyroY = 0;
    std::int32_t shadowX = 0;
    std::int32_t shadowY = 0;
    std::int32_t costX = 0;
    std::int32_t costY = 0;
    // Works by being owned, without a slot; never listed in the bonus chooser.
    bool passive = false;
    bool notSelectable = false;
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
  // A copy of the records.
  std::vector<BonusRecord> GetBonuses() const { return mRecords; }
  // Sorts by star cost and marks the first record not owned with a price as next to buy.
  void MarkNextToBuy(std::int32_t stars, std::int32_t unused);
  // The marked record's uid when it costs at most the stars, else -1.
  std::int32_t GetNextAffordableUid(std::int32_t stars);
  // The marked record's uid and cost, -1 when none is marked.
  std::int32_t GetNextUid(std::int32_t stars);
  std::int32_t GetNextCost(std::int32_t stars);
  // Whether a record of that kind is owned, as last refreshed.
  bool HasBonus(std::int32_t kind) const;
  // Whether one of the three uids (-1: none) names a record of that kind.
  bool IsKindInSlots(std::int32_t kind, std::int32_t uid1, std::int32_t uid2,
                     std::int32_t uid3) const;

  // Records of the catalogue (tests).
  void AddRecordForTests(std::int32_t kind, std::int32_t uid);
  void AddRecordForTests(const BonusRecord& record) { mRecords.push_back(record); }
  void ResetForTests() { mRecords.clear(); }

 private:
  bonusSystem() = default;
  void SortByCost();
  const BonusRecord* Marked() const;

  std::vector<BonusRecord> mRecords;
};

}  // namespace gameSystem

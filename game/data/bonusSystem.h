// The catalogue of every bonus, read once from data/properties/bonuses.json: what each costs,
// where the map shows it, whether the player owns it, which one is next to buy, and which picture
// folder the object it places uses.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/DataFileError.h"

namespace gameSystem {

class bonusSystem {
 public:
  // The file cannot be read or is not JSON; tells which and why.
  struct cantLoadFile : Plumo::DataFileError {
    explicit cantLoadFile(std::string why = "cantLoadFile") : DataFileError(std::move(why)) {}
  };

  // The bonus kinds, by their names in bonuses.json.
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
  static constexpr std::int32_t BONUS_RELAX_COMPLETE = 11;
  static constexpr std::int32_t BONUS_SURVIVAL_OPEN = 12;
  static constexpr std::int32_t BONUS_SURVIVAL_COMPLETE = 13;
  static constexpr std::int32_t BONUS_ROBOT_FIXER = 14;
  static constexpr std::int32_t BONUS_ADVERT_ROBOT = 15;
  static constexpr std::int32_t BONUS_TOP_1 = 16;
  static constexpr std::int32_t BONUS_NONE = 17;

  // The file below the data folder.
  static constexpr const wchar_t* kFile = L"\\data\\properties\\bonuses.json";

  struct BonusRecord {
    std::int32_t kind = BONUS_NONE;
    std::int32_t uid = -1;
    // Acts by being owned and never goes into a slot; the file's "type" other than "active" sets
    // it.
    bool passive = false;
    bool owned = false;
    // The award room on the map.
    std::int32_t mapX = -1;
    std::int32_t mapY = -1;
    // -1: never offered as the next purchase.
    std::int32_t starsCost = -1;
    bool additional = false;
    bool nextToBuy = false;
    // The chooser leaves it out.
    bool notSelectable = false;
    std::int32_t picX = -1;
    std::int32_t picY = -1;
    std::int32_t picWidth = -1;
    std::int32_t picHeight = -1;
    std::int32_t windowDx = -1;
    std::int32_t windowDy = -1;
    std::int32_t windowPos = -1;
    std::int32_t pyroX = -1;
    std::int32_t pyroY = -1;
    std::int32_t shadowX = -1;
    std::int32_t shadowY = -1;
    std::int32_t shadowPicX = -1;
    std::int32_t shadowPicY = -1;
    std::int32_t shadowPicWid = -1;
    std::int32_t shadowPicHei = -1;
    std::int32_t costX = -1;
    std::int32_t costY = -1;
  };

  // The one catalogue, read from the file on the first call. A call that throws cantLoadFile
  // leaves no catalogue behind, so the next call reads the file again.
  static bonusSystem& Instance();
  // A catalogue read from the file, or from text in memory (fileName names it in problems).
  // Both throw cantLoadFile when the text is not JSON.
  bonusSystem();
  bonusSystem(const std::string& text, const std::string& fileName);
  ~bonusSystem();
  bonusSystem(const bonusSystem&) = delete;
  bonusSystem& operator=(const bonusSystem&) = delete;

  // The owned flag of the first record of that kind; false when none.
  bool HasBonus(std::int32_t kind) const;
  // Null for -1 and for a uid no record has.
  const BonusRecord* FindByUid(std::int32_t uid) const;
  // One of the three slot uids names a record of that kind.
  bool IsKindInSlots(std::int32_t kind, std::int32_t uid1, std::int32_t uid2,
                     std::int32_t uid3) const;
  // Owned flags from the profile's "Bonus_%0*d" keys: owned unless absent or -1.
  void RefreshOwned();
  // BONUS_NONE for a name that is not a kind.
  std::int32_t KindFromName(const std::string& name) const;
  // The picture folder of the object the bonus places; empty for -1, an unknown uid or a bonus
  // that places nothing.
  std::string GetDeviceImageFolder(std::int32_t uid) const;
  // Stable ascending sort by star cost.
  void SortByCost();
  // Marks the first record neither owned nor priced -1.
  void MarkNextToBuy();
  // The marked record's uid when it costs at most the stars, else -1.
  std::int32_t GetNextAffordableUid(std::int32_t stars);
  // The marked record's cost and uid, -1 when none is marked.
  std::int32_t GetNextCost();
  std::int32_t GetNextUid();
  // The same for callers that pass the player's stars, which the choice does not use.
  void MarkNextToBuy(std::int32_t /*stars*/, std::int32_t /*unused*/) { MarkNextToBuy(); }
  std::int32_t GetNextCost(std::int32_t /*stars*/) { return GetNextCost(); }
  std::int32_t GetNextUid(std::int32_t /*stars*/) { return GetNextUid(); }
  // A copy of the records in list order.
  std::vector<BonusRecord> GetBonuses() const;

  // Makes the one catalogue from text instead of the file (tests, whose folders have none).
  static void UseForTests(const std::string& text);
  // Drops the one catalogue: the next Instance reads the file again (tests).
  static void ForgetForTests();
  // Records of the catalogue (tests).
  void AddRecordForTests(std::int32_t kind, std::int32_t uid);
  void AddRecordForTests(const BonusRecord& record);
  void ResetForTests();

 private:
  void buildBonusKindTable();
  void loadBonusesJson(const std::string& text, const std::string& fileName);
  const BonusRecord* Marked() const;

  std::map<std::string, std::int32_t> mKinds;
  std::vector<std::unique_ptr<BonusRecord>> mRecords;
};

}  // namespace gameSystem

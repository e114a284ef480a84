/*
 * Answers questions about the bonus catalogue in mRecords: which bonuses the profile owns, which
 * record a uid names and which one is to be bought next. Ownership and the next-to-buy mark are
 * flags stored in the records, so queries see the state left by the last RefreshOwned and
 * MarkNextToBuy. When the profile changes, RefreshOwned goes first, because MarkNextToBuy passes
 * over records by their owned flag.
 */
#include "game/devices/bonusSystem.h"

#include <algorithm>

#include "framework/util/StringUtils.h"
#include "game/data/Profile.h"

namespace gameSystem {

namespace {

// The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int
// literal. As a fallback it keeps a stored 0 or -1 distinct from an absent key.
constexpr std::int32_t kMissing = -2147483647 - 1;

}  // namespace

bonusSystem& bonusSystem::Instance() {
  static bonusSystem instance;
  return instance;
}

void bonusSystem::RefreshOwned() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (BonusRecord& record : mRecords) {
    // The 2 is the zero-padded width: uid 7 reads Bonus_07, uid 12 reads Bonus_12.
    const std::wstring key = Plumo::StrFormat(L"Bonus_%0*d", 2, record.uid);
    record.owned = profile.GetInteger(key, kMissing) != kMissing;
  }
}

const bonusSystem::BonusRecord* bonusSystem::FindByUid(std::int32_t uid) const {
  // The result points into mRecords, so a later sort can leave it on another bonus and an added
  // record can leave it dangling.
  if (uid == -1) return nullptr;
  for (const BonusRecord& record : mRecords)
    if (record.uid == uid) return &record;
  return nullptr;
}

bool bonusSystem::HasBonus(std::int32_t kind) const {
  for (const BonusRecord& record : mRecords)
    if (record.kind == kind && record.owned) return true;
  return false;
}

bool bonusSystem::IsKindInSlots(std::int32_t kind, std::int32_t uid1, std::int32_t uid2,
                                std::int32_t uid3) const {
  for (const std::int32_t uid : {uid1, uid2, uid3}) {
    const BonusRecord* record = FindByUid(uid);
    if (record != nullptr && record->kind == kind) return true;
  }
  return false;
}

std::string bonusSystem::GetDeviceImageFolder(std::int32_t uid) const {
  const BonusRecord* record = FindByUid(uid);
  if (!record) return {};
  switch (record->kind) {
    case BONUS_ENERGY_BAR:
      return "data/devices/bonuses/energyBar";
    case BONUS_FREEZE:
      return "data/devices/bonuses/freeze";
    case BONUS_FAN:
      return "data/devices/bonuses/fan";
    case BONUS_SHOP:
      return "data/devices/bonuses/shop";
    case BONUS_RELAX_CHAIR:
      return "data/devices/relaxChair";
    case BONUS_ROBOT_TRAINER:
      return "data/devices/robotTrainer";
    case BONUS_ROBOT_FIXER:
      return "data/devices/robotFixer";
    case BONUS_ADVERT_ROBOT:
      return "data/devices/bonuses/advert";
    default:
      return {};
  }
}

void bonusSystem::AddRecordForTests(std::int32_t kind, std::int32_t uid) {
  BonusRecord record;
  record.kind = kind;
  record.uid = uid;
  mRecords.push_back(record);
}

}  // namespace gameSystem

namespace gameSystem {

void bonusSystem::SortByCost() {
  std::stable_sort(
      mRecords.begin(), mRecords.end(),
      [](const BonusRecord& a, const BonusRecord& b) { return a.starsCost < b.starsCost; });
}

const bonusSystem::BonusRecord* bonusSystem::Marked() const {
  for (const BonusRecord& record : mRecords)
    if (record.nextToBuy) return &record;
  return nullptr;
}

// Both arguments are ignored. With costs 10 (owned), 20 and 30 the mark lands on 20; when no
// record qualifies, the old marks are cleared all the same.
void bonusSystem::MarkNextToBuy(std::int32_t, std::int32_t) {
  SortByCost();
  for (BonusRecord& record : mRecords) record.nextToBuy = false;
  for (BonusRecord& record : mRecords) {
    if (record.owned || record.starsCost == -1) continue;
    record.nextToBuy = true;
    return;
  }
}

std::int32_t bonusSystem::GetNextAffordableUid(std::int32_t stars) {
  SortByCost();
  const BonusRecord* next = Marked();
  // -1 covers both no mark and too few stars: a marked cost of 20 gives -1 for 15 stars and the
  // uid for 20.
  return next != nullptr && next->starsCost <= stars ? next->uid : -1;
}

std::int32_t bonusSystem::GetNextUid(std::int32_t) {
  SortByCost();
  const BonusRecord* next = Marked();
  return next != nullptr ? next->uid : -1;
}

std::int32_t bonusSystem::GetNextCost(std::int32_t) {
  SortByCost();
  const BonusRecord* next = Marked();
  return next != nullptr ? next->starsCost : -1;
}

}  // namespace gameSystem

// The catalogue's cost order and the next bonus to buy.
#include <algorithm>

#include "game/data/bonusSystem.h"

namespace gameSystem {

void bonusSystem::SortByCost() {
  std::stable_sort(
      mRecords.begin(), mRecords.end(),
      [](const std::unique_ptr<BonusRecord>& a, const std::unique_ptr<BonusRecord>& b) {
        // Records priced -1 come first, and equal costs keep their order.
        return a->starsCost < b->starsCost;
      });
}

const bonusSystem::BonusRecord* bonusSystem::Marked() const {
  for (const auto& record : mRecords)
    if (record->nextToBuy) return record.get();
  return nullptr;
}

void bonusSystem::MarkNextToBuy() {
  SortByCost();
  // Old marks go first, so at most one record is marked afterwards.
  for (const auto& record : mRecords) record->nextToBuy = false;
  // The list is sorted, so the first match is the cheapest: with costs -1, 5 (owned), 10 and 20,
  // the 10 is marked.
  for (const auto& record : mRecords) {
    if (record->owned || record->starsCost == -1) continue;
    record->nextToBuy = true;
    return;
  }
}

std::int32_t bonusSystem::GetNextAffordableUid(std::int32_t stars) {
  SortByCost();
  // The mark dates from the last MarkNextToBuy; sorting moves the record but does not choose anew.
  const BonusRecord* next = Marked();
  return next != nullptr && next->starsCost <= stars ? next->uid : -1;
}

std::int32_t bonusSystem::GetNextCost() {
  SortByCost();
  const BonusRecord* next = Marked();
  return next != nullptr ? next->starsCost : -1;
}

std::int32_t bonusSystem::GetNextUid() {
  SortByCost();
  const BonusRecord* next = Marked();
  return next != nullptr ? next->uid : -1;
}

}  // namespace gameSystem

// The bonus catalogue over arbitrary text: nothing but cantLoadFile leaves it, and every kept
// record has a uid and a kind, in ascending cost order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/data/bonusSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  using gameSystem::bonusSystem;
  try {
    bonusSystem bonuses(text, "bonuses.json");
    const std::vector<bonusSystem::BonusRecord> records = bonuses.GetBonuses();
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].uid == -1 || records[i].kind < 0 || records[i].kind >= bonusSystem::BONUS_NONE)
        std::abort();
      if (i > 0 && records[i - 1].starsCost > records[i].starsCost) std::abort();
    }
    bonuses.MarkNextToBuy();
    const std::int32_t next = bonuses.GetNextUid();
    if (next != -1 && bonuses.FindByUid(next) == nullptr) std::abort();
  } catch (const bonusSystem::cantLoadFile&) {
  }
  Plumo::TakeDataProblems();
  return 0;
}

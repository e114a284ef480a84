// The orders reader over arbitrary text for the first levels: no order keeps more than four
// device items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/club/ClientsManager.h"
#include "game/data/DataLog.h"

// Loads the same text for levels 0 to 3 into one manager, so every load after the first meets the
// orders left by the one before. The orders are checked after each load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Plumo::ClientsManager manager;
  for (std::int32_t level = 0; level <= 3; ++level) {
    manager.LoadOrdersText(text, level, "orders.json");
    for (const Plumo::Order& order : manager.orders) {
      std::size_t devices = 0;
      for (const Plumo::OrderItem& item : order) {
        if (item.deviceType != Plumo::OrderItem::kNoDevice) ++devices;
        // An item with a hand object but no device must have a name that begins with "HO_".
        // Searching backwards from position 0 matches only at the start: "HO_x" gives 0, "xHO_"
        // gives npos.
        if (item.deviceType == Plumo::OrderItem::kNoDevice && item.handObjectKind != 0 &&
            item.name.rfind("HO_", 0) != 0) {
          std::abort();
        }
      }
      if (devices > Plumo::OrderItem::kMaxItems) std::abort();
    }
  }
  Plumo::TakeDataProblems();
  return 0;
}

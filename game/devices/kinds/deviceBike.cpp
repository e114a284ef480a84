/*
 * Supplies the bike's pictures, grid and offsets, and leaves all behaviour to the shared exercise
 * code. With the bike at (100, 200), the work picture is drawn at (124, 209) and the first client
 * spot is (74, 310).
 */
#include "game/devices/kinds/deviceBike.h"

namespace gameSystem {

deviceExercise::KindLayout deviceBike::Layout() {
  KindLayout layout;
  layout.workPicture = kWorkPicture;
  layout.brokenPicture = kBrokenPicture;
  layout.columns = kColumns;
  layout.rows = kRows;
  layout.workOffsetX = 24;
  layout.workOffsetY = 9;
  layout.spot1 = {-26.0f, 110.0f};
  layout.spot2 = {65.0f, 80.0f};
  layout.effect = {30.0f, 7.0f};
  layout.smoke = {50.0f, 70.0f};
  layout.bar = {64.0f, 118.0f};
  layout.sign = {94.0f, 74.0f};
  return layout;
}

void deviceBike::Load(std::int32_t px, std::int32_t py, std::int32_t layer) {
  LoadKind(px, py, layer, Layout());
}

}  // namespace gameSystem

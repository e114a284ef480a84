/*
 * Holds the layout table of the plain exercise kinds and turns it into a lookup by type id. The
 * rows are copied once into a map of layouts, and FindKindLayout hands out pointers into that map.
 * LoadKindOf joins the two sides: a device class supplies its type id and position, and the row
 * found for that id goes on to LoadKind.
 */
#include "game/devices/kinds/deviceKinds.h"

#include <map>

namespace gameSystem {

namespace {

using Layout = deviceExercise::KindLayout;

// A kind's pictures (no rest picture: null), grid, own counter and layout offsets.
struct Row {
  // The lookup key, which must match the template argument of the device class: deviceHammer
  // derives from deviceKindOf<4> and so gets the row that starts with 4.
  std::int32_t type;
  const char* work;
  const char* broken;
  const char* image;
  // Cels across and down in the work sheet: 13 and 1 give the jumping rope a single strip of 13.
  // The rows are filled by position, so a field added in the middle of this struct shifts the
  // values after it.
  std::int32_t columns, rows;
  bool animates;
  std::int32_t workX, workY, depthBias;
  deviceExercise::Offset spot1, spot2, effect, smoke, bar;
  bool barCentred;
  deviceExercise::Offset sign;
  bool signCentred;
  deviceExercise::Offset walkPoint;
};

// clang-format off
const Row kRows[] = {
    {1, "data/devices/armsWeight/work", "data/devices/armsWeight/broken",
     nullptr, 6, 4, false, 2, 0, 0,
     {-16, 120}, {56, 110}, {60, 30}, {96, 50}, {84, 118}, true, {94, 74}, true, {128, 128}},
    {19, "data/devices/fun/ballsBath/work", "data/devices/fun/ballsBath/broken",
     nullptr, 9, 3, true, 0, 0, -50,
     {-17, 130}, {0, 0}, {38, 40}, {58, 65}, {30, 120}, false, {58, 52}, false, {120, 130}},
    {3, "data/devices/boxingRobot/work", "data/devices/boxingRobot/broken",
     nullptr, 6, 6, true, 44, -6, 0,
     {-16, 120}, {15, 120}, {-8, 50}, {60, 80}, {96, 123}, true, {94, 74}, true, {128, 128}},
    {20, "data/devices/fun/danceCentral/work", "data/devices/fun/danceCentral/broken",
     "data/devices/fun/danceCentral/image", 7, 12, true, -10, 0, 0,
     {-10, 130}, {-10, 0}, {54, 27}, {104, 37}, {44, 107}, false, {74, 47}, false, {159, 110}},
    {4, "data/devices/hammer/work", "data/devices/hammer/broken",
     "data/devices/hammer/image", 5, 8, true, 43, 15, 0,
     {-16, 120}, {24, 100}, {-4, 32}, {60, 50}, {84, 108}, true, {94, 74}, true, {128, 128}},
    {5, "data/devices/jumpingRope/work", "data/devices/jumpingRope/broken",
     "data/devices/jumpingRope/image", 13, 1, true, 0, -40, 0,
     {-19, 166}, {0, -40}, {59, 60}, {101, 110}, {40, 100}, false, {76, 20}, false, {140, 140}},
    {6, "data/devices/legsWeight/work", "data/devices/legsWeight/broken",
     nullptr, 6, 4, false, 5, 26, 0,
     {-16, 110}, {26, 70}, {60, 10}, {20, 50}, {64, 118}, true, {94, 74}, true, {128, 128}},
    {8, "data/devices/rockClimber/work", "data/devices/rockClimber/broken",
     nullptr, 8, 4, true, -40, -100, -50,
     {60, 210}, {-40, -100}, {83, 97}, {83, 97}, {10, 90}, false, {83, 87}, false, {160, 170}},
    {9, "data/devices/runningTrack/work", "data/devices/runningTrack/broken",
     nullptr, 5, 4, true, 0, 8, -50,
     {-16, 120}, {80, 50}, {100, 20}, {71, 67}, {64, 118}, true, {94, 74}, true, {128, 128}},
    {10, "data/devices/walkingTrack/work", "data/devices/walkingTrack/broken",
     nullptr, 5, 4, false, 26, 21, 0,
     {-16, 110}, {55, 50}, {30, -2}, {36, 42}, {64, 118}, true, {94, 74}, true, {128, 128}},
};
// clang-format on

const std::map<std::int32_t, Layout>& Layouts() {
  // Built on the first call and constant afterwards, so pointers to its entries stay valid while
  // the program runs.
  static const std::map<std::int32_t, Layout> layouts = [] {
    std::map<std::int32_t, Layout> out;
    for (const Row& row : kRows) {
      // Fields are copied one by one; a field added to Row reaches no device until it is copied
      // here as well.
      Layout layout;
      layout.workPicture = row.work;
      layout.brokenPicture = row.broken;
      layout.idlePicture = row.image;
      layout.columns = row.columns;
      layout.rows = row.rows;
      layout.animates = row.animates;
      layout.workOffsetX = row.workX;
      layout.workOffsetY = row.workY;
      layout.depthBias = row.depthBias;
      layout.spot1 = row.spot1;
      layout.spot2 = row.spot2;
      layout.effect = row.effect;
      layout.smoke = row.smoke;
      layout.bar = row.bar;
      layout.barCentred = row.barCentred;
      layout.sign = row.sign;
      layout.signCentred = row.signCentred;
      layout.walkPoint = row.walkPoint;
      // Type ids must be unique: emplace keeps the first entry, so a second row with the same id
      // would be dropped silently.
      out.emplace(row.type, layout);
    }
    return out;
  }();
  return layouts;
}

}  // namespace

const deviceExercise::KindLayout* FindKindLayout(std::int32_t type) {
  const auto found = Layouts().find(type);
  return found == Layouts().end() ? nullptr : &found->second;
}

void deviceExercise::LoadKindOf(std::int32_t type, std::int32_t px, std::int32_t py,
                                std::int32_t layer) {
  // An id without a row, such as 2, gives null; LoadKind is then not called and the device keeps
  // the state it had.
  if (const KindLayout* layout = FindKindLayout(type)) LoadKind(px, py, layer, *layout);
}

}  // namespace gameSystem

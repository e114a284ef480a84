// A juice and a towel made at their tables in a level of the game application on the assembled
// data tree, each picked up with a left click on it: the drawn frame shows the item once, under
// the pointer wherever the pointer goes, and not on its table; a right click sends it back, and it
// lies on its table again, once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/club/HandObject.h"
#include "game/club/TGame.h"
#include "game/devices/kinds/deviceTable.h"
#include "tests/game/devicescene/FramePlaces.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;

// Level 7: the seat, the two tables and the staff place.
std::string TableLevels() {
  std::string devices = deviceEntry("DEVICE_CLIENT_ARTICLE", 900, 120);
  devices += ", " + deviceEntry("DEVICE_JUICE", 300, 200);
  devices += ", " + deviceEntry("DEVICE_TOWEL", 560, 200);
  devices += ", " + deviceEntry("STAFF_PLACE", 860, 600);
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [)" + devices + R"(], "tasks": [{"TASK_SERVE": 9}]})");
}

using CarriedItemScenarioTest = SceneTest;

TEST_F(CarriedItemScenarioTest, APickedUpItemIsDrawnOnceUnderThePointerAndNotOnItsTable) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the club tests cover the logic";
  Harness h(Options());
  APP_HARNESS_REQUIRE_DISPLAY(h);
  TGame* level = PlayLevel(h, kLevel, TableLevels(),
                           scenetest::Orders(kLevel, R"(["DEVICE_CLIENT_ARTICLE"])"));
  ASSERT_NE(level, nullptr);
  // Nobody comes in to take an item from a table.
  level->clientsManager->spawnInterval = 1 << 30;

  const Plumo::Point pointerPlaces[] = {{120, 160}, {900, 330}, {640, 660}, {250, 470}};
  for (const std::int32_t type : {kJuice, kTowel}) {
    SCOPED_TRACE(type == kJuice ? "juice" : "towel");
    auto* table = placed<gameSystem::deviceTable>(*level, type);
    ASSERT_NE(table, nullptr);
    // A click on the table's sign makes an item.
    const Plumo::Point sign(table->hoverRect.x + table->hoverRect.width / 2,
                            table->hoverRect.y + table->hoverRect.height / 2);
    h.mouseMove(sign.x, sign.y);
    h.click(sign.x, sign.y);
    ASSERT_GE(stepUntil(
                  h, 400, [&] { return table->handObjectId != -1; }, kBatch),
              0)
        << "no item made";
    // Drawn on the table, where the table lays it, once the making effect has faded.
    runBatched(h, 300);
    ASSERT_TRUE(stepToFrame(h));
    Plumo::HandObject* item = level->FindHandObjectById(table->handObjectId);
    ASSERT_NE(item, nullptr);
    Plumo::PlumoImage* picture = item->images.empty() ? nullptr : item->images.front().Get();
    ASSERT_NE(picture, nullptr);
    const Look look =
        lookOf(picture->GetCelWidth(), picture->GetCelHeight(),
               [&](Plumo::Graphics& g) { g.DrawImageCel(picture, 0, 0, item->animFrame); });
    ASSERT_GT(look.color.size(), 200u);
    const Plumo::Point onTable(Plumo::TruncFloat(item->x), Plumo::TruncFloat(item->y));

    // A left click on the item, off its middle, picks it up.
    const Plumo::Point grab(onTable.x + look.width / 3, onTable.y + look.height / 4);
    h.mouseMove(grab.x, grab.y);
    h.click(grab.x, grab.y);
    h.step();
    ASSERT_EQ(level->heldObjectId, item->instanceId) << "not picked up";
    // Its slide from the table to the pointer ends.
    ASSERT_GE(stepUntil(
                  h, 400, [&] { return level->handPathTargetX.empty(); }, kBatch),
              0);

    for (const Plumo::Point& at : pointerPlaces) {
      SCOPED_TRACE(testing::Message() << "pointer at " << at.x << ", " << at.y);
      h.mouseMove(at.x, at.y);
      ASSERT_TRUE(stepToFrame(h));
      const std::vector<Plumo::Point> places = placesOf(look, h.frame());
      ASSERT_EQ(places.size(), 1u) << "the item is not drawn once";
      const Plumo::Point& p = places.front();
      EXPECT_TRUE(covers(look, p, at)) << "drawn at " << p.x << ", " << p.y;
    }

    // A right click sends it back; it lies on its table, once.
    const Plumo::Point& last = pointerPlaces[std::size(pointerPlaces) - 1];
    h.click(last.x, last.y, 2);
    ASSERT_GE(
        stepUntil(
            h, 800, [&] { return level->heldObjectId == -1 && level->transfers.empty(); }, kBatch),
        0)
        << "not sent back";
    ASSERT_TRUE(stepToFrame(h));
    EXPECT_EQ(table->handObjectId, item->instanceId);
    const std::vector<Plumo::Point> places = placesOf(look, h.frame());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_LE(std::abs(places.front().x - onTable.x), 2);
    EXPECT_LE(std::abs(places.front().y - onTable.y), 2);
  }
}

}  // namespace

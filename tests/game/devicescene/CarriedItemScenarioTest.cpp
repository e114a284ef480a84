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

// The opaque pixels of a picture cel as the renderer draws them: their place in the cel and colour.
struct Look {
  int width = 0, height = 0;
  std::vector<int> dx, dy;
  std::vector<std::uint32_t> color;
};

std::vector<std::uint32_t> drawnOn(Plumo::PlumoImage* picture, std::int32_t cel,
                                   Plumo::Color background) {
  Plumo::Graphics g;
  g.SetColor(background);
  g.FillRect(0, 0, kWidth, kHeight);
  g.SetColor(Plumo::Color::White);
  g.DrawImageCel(picture, 0, 0, cel);
  return testsupport::readAppFrame(*Plumo::gApp);
}

// What is drawn alike on two backgrounds is the picture's own.
Look lookOf(const Plumo::HandObject& item) {
  Look look;
  Plumo::PlumoImage* picture = item.images.empty() ? nullptr : item.images.front().Get();
  if (picture == nullptr) return look;
  look.width = picture->GetCelWidth();
  look.height = picture->GetCelHeight();
  const auto dark = drawnOn(picture, item.animFrame, Plumo::Color(0, 0, 0, 255));
  const auto light = drawnOn(picture, item.animFrame, Plumo::Color(255, 255, 255, 255));
  for (int y = 0; y < look.height; ++y)
    for (int x = 0; x < look.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      if ((dark[at] | 0xFF000000u) != (light[at] | 0xFF000000u)) continue;
      look.dx.push_back(x);
      look.dy.push_back(y);
      look.color.push_back(dark[at]);
    }
  return look;
}

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
      return false;
  return true;
}

// The top-left corners at which the frame shows the whole picture, one for each place (corners a
// pixel or two apart show one drawing).
std::vector<Plumo::Point> placesOf(const Look& look, const std::vector<std::uint32_t>& frame) {
  std::vector<Plumo::Point> found;
  const int opaque = static_cast<int>(look.color.size());
  const auto matches = [&](int x, int y, int i) {
    return near(frame[static_cast<std::size_t>(y + look.dy[i]) * kWidth + x + look.dx[i]],
                look.color[i]);
  };
  for (int y = 0; y + look.height <= kHeight; ++y)
    for (int x = 0; x + look.width <= kWidth; ++x) {
      // Eight pixels spread over the picture turn most corners down at once.
      int sampled = 0;
      for (int k = 0; k < 8; ++k) sampled += matches(x, y, opaque * k / 8) ? 0 : 1;
      if (sampled > 1) continue;
      int misses = 0;
      for (int i = 0; i < opaque && misses <= opaque / 20; ++i) misses += matches(x, y, i) ? 0 : 1;
      if (misses > opaque / 20) continue;
      bool known = false;
      for (const Plumo::Point& p : found)
        known |= std::abs(p.x - x) < look.width && std::abs(p.y - y) < look.height;
      if (!known) found.emplace_back(x, y);
    }
  return found;
}

// Steps until the loop draws a frame; false when none comes in a second of updates.
bool stepToFrame(Harness& h) {
  for (int n = 0; n < 100; n += kBatch) {
    const std::size_t from = h.passes().size();
    stepBatch(h, kBatch);
    for (std::size_t i = from; i < h.passes().size(); ++i)
      if (h.passes()[i].drew) return true;
  }
  return false;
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
    const Look look = lookOf(*item);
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
      EXPECT_TRUE(at.x >= p.x && at.x < p.x + look.width && at.y >= p.y && at.y < p.y + look.height)
          << "drawn at " << p.x << ", " << p.y;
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

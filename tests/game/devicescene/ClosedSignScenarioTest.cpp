// The "closed" sign of a level of the game application on the assembled data tree, on each
// renderer: not drawn while a task is open; once the last is done it is seen falling over the
// middle of the doorway, where its fall has brought it, and then hanging at its rest there while
// a client is still in the club. Leaves build/review/<renderer>/closed_sign_falling.png and
// closed_sign_rest.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/club/ClientsManager.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/menus/interior/interierManager.h"
#include "tests/game/devicescene/FramePlaces.h"
#include "tests/game/devicescene/KindsSceneSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"

namespace {

using namespace devicescene;
using testsupport::TestRenderer;

// The rows at the bottom of the sign sought in the frame: in view from the middle of its fall on.
constexpr int kShownRows = 40;

// Level 7: a seat and one client to serve.
std::string OneTaskLevels() {
  return ScriptedLevels(kLevel, R"({"scores": {"goldTime": 900, "silverTime": 1500,
                                               "goldScore": 140, "silverScore": 40},
          "properties": {"startMoney": 0, "smilesLimit": 30, "staffAtStart": 1, "staffMax": 1},
          "devices": [)" + deviceEntry("DEVICE_CLIENT_ARTICLE", 900, 120) +
                                    R"(], "tasks": [{"TASK_SERVE": 1}]})");
}

class ClosedSignScenarioTest : public SceneTest,
                               public testing::WithParamInterface<TestRenderer> {};

TEST_P(ClosedSignScenarioTest, TheSignFallsOverTheDoorOnceTheLastTaskIsDone) {
  if (testsupport::underAddressSanitizer())
    GTEST_SKIP() << "minutes of drawing under the sanitizers; the club tests cover the logic";
  testsupport::AppHarnessOptions options = Options();
  options.renderer = GetParam();
  Harness h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_EQ(testsupport::rendererInUse(), GetParam());
  const std::string review =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review") + "/closed_sign_";
  TGame* level = PlayLevel(h, kLevel, OneTaskLevels(),
                           scenetest::Orders(kLevel, R"(["DEVICE_CLIENT_ARTICLE"])"));
  ASSERT_NE(level, nullptr);
  // A client stays in the club, so the level goes on with its door closed.
  level->clientsManager->spawnInterval = 1 << 30;
  ASSERT_NE(newClient(*level), nullptr);
  Plumo::PlumoImage* sign = level->closedSign.Get();
  ASSERT_NE(sign, nullptr);
  const Plumo::interierManager* room = level->interiorManager;
  ASSERT_TRUE(room != nullptr && room->doorPlaced && !room->doorImage.empty() &&
              room->doorImage.front().Get() != nullptr);
  const int doorWidth = room->doorImage.front().Get()->GetCelWidth();
  const int signX = room->doorX + (doorWidth - sign->GetWidth()) / 2;
  ASSERT_LE(signX, room->doorX);
  ASSERT_GE(signX + sign->GetWidth(), room->doorX + doorWidth);
  // The sign's bottom rows, drawn at the corner.
  const int hidden = sign->GetHeight() - kShownRows;
  const Look look = lookOf(sign->GetWidth(), kShownRows,
                           [&](Plumo::Graphics& g) { g.DrawImage(sign, 0, -hidden); });
  ASSERT_GT(look.color.size(), 2000u);

  ASSERT_TRUE(stepToFrame(h));
  EXPECT_TRUE(placesOf(look, h.frame()).empty()) << "drawn while a task is open";
  EXPECT_FALSE(level->doorClosed);

  level->taskList->AddProgress(Plumo::TASK_SERVE, 1);
  ASSERT_GE(
      stepUntil(h, 400, [&] { return level->closedSignPos.y >= static_cast<float>(-hidden); }), 0)
      << "the sign does not fall";
  ASSERT_TRUE(level->doorClosed);
  // Seen part way down: where the fall stood during the frame's updates.
  const float fromY = level->closedSignPos.y;
  ASSERT_TRUE(stepToFrame(h));
  const float toY = level->closedSignPos.y;
  ASSERT_TRUE(level->closedSignFalling) << "fallen before the frame";
  ASSERT_LT(toY, level->closedSignTarget.y);
  testsupport::saveFramePng(h.frame(), kWidth, kHeight, review + "falling.png");
  std::vector<Plumo::Point> places = placesOf(look, h.frame());
  ASSERT_EQ(places.size(), 1u) << "the falling sign is not drawn once";
  EXPECT_NEAR(places.front().x, signX, 1);
  EXPECT_GE(places.front().y - hidden, static_cast<int>(fromY) - 1);
  EXPECT_LE(places.front().y - hidden, static_cast<int>(toY) + 1);

  // At its rest, still over the door.
  ASSERT_GE(stepUntil(h, 1000, [&] { return !level->closedSignFalling; }), 0);
  ASSERT_TRUE(stepToFrame(h));
  EXPECT_FALSE(level->won) << "the club emptied";
  testsupport::saveFramePng(h.frame(), kWidth, kHeight, review + "rest.png");
  places = placesOf(look, h.frame());
  ASSERT_EQ(places.size(), 1u) << "the sign at rest is not drawn once";
  EXPECT_NEAR(places.front().x, signX, 1);
  EXPECT_NEAR(places.front().y - hidden, static_cast<int>(level->closedSignTarget.y), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ClosedSignScenarioTest,
                         testing::Values(TestRenderer::OpenGL, TestRenderer::Direct3D9,
                                         TestRenderer::Direct3D8),
                         [](const testing::TestParamInfo<TestRenderer>& info) {
                           return std::string(testsupport::rendererName(info.param));
                         });

}  // namespace

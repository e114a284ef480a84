// The award room's sequence and the first map tutorial drawn from the assembled data tree on the
// game window, saved as review pictures into build/review/map/<renderer>/.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "game/club/FlyingItem.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

using startuptest::kHeight;
using startuptest::kWidth;

// Drives a map object directly, calling its update methods in loops and saving a frame at chosen
// points, so that no pointer or key input is needed. The derived map class re-exports inherited
// members as public, which lets the tests force animation values and wait on state numbers. Level
// and profile values live in singletons shared with the map, so each test has them in place before
// it builds its map. The tutorial test also routes button messages through the map by hand.
class AwardMap : public Plumo::Map {
 public:
  using Map::AcquireBonus;
  using Map::mAwardState;
  using Map::mBonusIcons;
  using Map::mFlyers;
  using Map::mInAwardRoom;
  using Map::mLightBigAngle;
  using Map::mLightBigScale;
  using Map::mLightSmallScale;
  using Map::mMapOffsetX;
  using Map::mMapOffsetY;
  using Map::mRoomMoving;
  using Map::mTutorialScrolledBack;
  using Map::mWreathAlpha;
  using Map::StepBonusReveal;
  using Map::StepRoomSlide;
};

class MapAwardReviewTest : public ::testing::Test {
 protected:
  // GoogleTest leaves out the test body when this skips or fails fatally, so the tests need no
  // check of their own.
  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    if (IsSkipped() || HasFatalFailure()) return;
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    Plumo::Levels_Manager::Instance().SetLevel(2);
    GamePlay::Profile::Instance().SetInteger(L"Level", 2);
  }
  void TearDown() override { mHarness.reset(); }

  // Draws without stepping the application, so the picture holds exactly the state the caller
  // left. The optional widget is drawn last and lies over the map and its overlay.
  void review(Plumo::Map& map, const std::string& name, Plumo::Widget* above = nullptr) {
    Plumo::Graphics g;
    map.Draw(&g);
    map.DrawOverlay(&g);
    if (above != nullptr) above->Draw(&g);
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/map");
    testsupport::saveFramePng(mHarness->frame(), kWidth, kHeight, folder + "/" + name + ".png");
  }

  // Declared before the harness, so the temporary folder outlives it.
  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
};

TEST_F(MapAwardReviewTest, TheAwardSequence) {
  gameSystem::tutorial::Instance().isSkipped = true;
  AwardMap map;
  if (map.mBonusIcons.empty()) GTEST_SKIP() << "no bonus catalogue in the data tree";
  map.AcquireBonus(0);
  // The light at full size, the hop done, the wreath faded in.
  while (!map.mFlyers.empty() && map.mFlyers[0].flying) map.UpdateF(1.0f);
  // The flyer's landing ends the loop above wherever the light and wreath happen to be, so fixed
  // values are set for the picture.
  map.mLightBigScale = 1.0f;
  map.mLightBigAngle = 0.0f;
  map.mWreathAlpha = 255;
  review(map, "award_light");
  // Into the room, the big picture on its way to its trophy.
  map.mAwardState = 2;  // presses the trophy hall's button
  map.mLightBigScale = 0.0f;
  map.mWreathAlpha = 0;
  // Both conditions must hold, and the cap turns a stalled sequence into a failed assertion
  // instead of a hang.
  for (int call = 0; call < 2000 && (map.mAwardState < 5 || !map.mInAwardRoom); ++call)
    map.UpdateF(1.0f);
  ASSERT_EQ(map.mAwardState, 5);
  ASSERT_TRUE(map.mInAwardRoom);
  for (int call = 0; call < 40; ++call) map.UpdateF(1.0f);
  review(map, "award_flight");
  // The trophy lit by the small light at its widest.
  for (int call = 0; call < 2000 && map.mAwardState < 6; ++call) map.UpdateF(1.0f);
  review(map, "award_lit_trophy");
  // The award ends with the trophy's window.
  for (int call = 0; call < 2000 && map.mAwardState < 10; ++call) map.UpdateF(1.0f);
  for (int call = 0; call < 60; ++call) map.UpdateF(1.0f);
  review(map, "award_window");
  wchar_t key[16];
  // Pads to two digits: a uid of 7 gives "Bonus_07". The default of -1 below tells a missing entry
  // from a stored 0.
  std::swprintf(key, 16, L"Bonus_%02d", map.mBonusIcons[0]->mUid);
  EXPECT_EQ(GamePlay::Profile::Instance().GetInteger(key, -1), 1);
}

TEST_F(MapAwardReviewTest, TheFirstTutorialsSteps) {
  gameSystem::tutorial& tutorial = gameSystem::tutorial::Instance();
  ASSERT_NE(tutorial.GetDrawer(), nullptr);
  // Replaces the fixture's level 2 before the map is built; the first tutorial step is expected
  // right after construction.
  Plumo::Levels_Manager::Instance().SetLevel(1);
  GamePlay::Profile::Instance().SetInteger(L"Level", 1);
  AwardMap map;
  ASSERT_EQ(tutorial.GetCurrentStepName(), "MAP_FIRST_HELLO");
  gameSystem::tutorialDrawer* drawer = tutorial.GetDrawer();
  tutorial.listener = &map;
  drawer->SetVisible(true);
  // Advances only the drawer; the map stands still, which is why its scroll back needs its own
  // loop below.
  const auto settle = [&] {
    for (int n = 0; n < 120; ++n) {
      drawer->Update();
      drawer->UpdateF(1.0f);
    }
  };
  settle();
  review(map, "tutorial_hello", drawer);
  map.OnTutorialMessage("MAP_FIRST_HELLO_BUTTON_CLICKED");
  settle();
  review(map, "tutorial_stars", drawer);
  // The map scrolls back while the stars' window waits for its OK.
  for (int n = 0; n < 400 && !map.mTutorialScrolledBack; ++n) map.Update();
  // Scrolling back leaves the step unchanged; the button's message moves it on.
  ASSERT_EQ(tutorial.GetCurrentStepName(), "MAP_FIRST_THIS_IS_YOUR_STARS");
  map.OnTutorialMessage("MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK");
  ASSERT_EQ(tutorial.GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  settle();
  review(map, "tutorial_click_here", drawer);
  // The map is local to this test, so the tutorial singleton must not keep its address.
  tutorial.listener = nullptr;
}

}  // namespace

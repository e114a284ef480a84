// The map drawn from the assembled data tree on the game window: the read-back of a scrolled
// map, and the review pictures of the map in each mode into build/review/map/<renderer>/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "framework/graphics/Graphics.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/levelsSystem.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using startuptest::kHeight;
using startuptest::kWidth;

// Starts the whole game application for each test, then builds maps by hand and draws them
// straight to the game window without showing them on the stage. Mode, level and profile live in
// shared singletons, so they are set before a map is built, and profile values written for one
// picture stay for the later ones. One test compares pixels with the map's picture file; the other
// saves pictures to look at and asserts nothing about them.
class ReviewMap : public Plumo::Map {
 public:
  using Map::mMapOffsetX;
  using Map::mMapOffsetY;
  using Map::mRoomTargetX;
  using Map::mRoomTargetY;
};

// The start-up step and the instances as at program start (the sound ids stay).
struct FreshInstances {
  // Runs when the fixture is constructed, before SetUp creates the application, so the start-up
  // state left by an earlier test in the same process does not carry over.
  FreshInstances() {
    Plumo::StartupStep = 0;
    Plumo::TInstances::ResetForTests();
  }
};

class MapReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    mHarness = std::make_unique<testsupport::AppHarness<Plumo::GameApp>>(options);
    // A skip or a failed assertion returns from SetUp and the test body does not run, but TearDown
    // still does.
    if (!mHarness->hasDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(mHarness->initResult());
    (*mHarness)->OnActorClosed(L"", 0);  // the logos closed: the loading thread starts
    ASSERT_TRUE(mHarness->finishLoading());
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }
  void TearDown() override { mHarness.reset(); }

  // The map of that mode and reached level, drawn with its overlay; the frame read back.
  std::vector<std::uint32_t> draw(ReviewMap& map) {
    Plumo::Graphics g;
    map.Draw(&g);
    map.DrawOverlay(&g);
    return mHarness->frame();
  }
  std::unique_ptr<ReviewMap> makeMap(Plumo::GameMode mode, int level) {
    // All three are set before the constructor runs, so the map starts from this mode and level
    // whatever an earlier call left behind.
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Plumo::Levels_Manager::Instance().SetLevel(level);
    GamePlay::Profile::Instance().SetInteger(L"Level", level);
    return std::make_unique<ReviewMap>();
  }
  void review(ReviewMap& map, const std::string& name) {
    const std::vector<std::uint32_t> frame = draw(map);
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/map");
    testsupport::saveFramePng(frame, kWidth, kHeight, folder + "/" + name + ".png");
  }

  // Members are constructed in this order, so the reset is done and the temporary data home exists
  // before SetUp creates the harness.
  FreshInstances mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
};

TEST_F(MapReviewTest, AScrolledMapShowsItsColumnsShifted) {
  auto map = makeMap(Plumo::GameMode::Classic, 1);
  // With the offset at -512, screen column 0 shows map column 512; those are the two pixels
  // compared below.
  map->mMapOffsetX = -512.0f;
  const std::vector<std::uint32_t> frame = draw(*map);
  std::ifstream in(std::string(VANTOREL_DATA_DIR) + "/map/gui/map/map_full.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  KImage picture;
  ASSERT_TRUE(picture.decode(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(bytes.data()),
                             static_cast<std::uint32_t>(bytes.size())));
  // The bottom sea row: nothing but the map picture is drawn there.
  for (const int y : {740, 760}) {
    const std::uint32_t expected = picture.getPixels()[y * picture.getWidth() + 512];
    const std::uint32_t shown = frame[static_cast<std::size_t>(y) * kWidth];
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((expected >> shift) & 0xFF);
      const int b = static_cast<int>((shown >> shift) & 0xFF);
      // Each colour channel may be off by 2, which leaves room for rounding while drawing; the top
      // byte is not compared.
      EXPECT_NEAR(a, b, 2) << y << " " << shift;
    }
  }
}

TEST_F(MapReviewTest, ReviewPictures) {
  auto first = makeMap(Plumo::GameMode::Classic, 1);
  review(*first, "classic_first");
  // Levels 1 and 2 won within the gold and the silver time, 3 and 4 beyond the silver time.
  const auto& levels = gameSystem::levelsSystem::Instance().GetList(0);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"Time_01", 100);
  // The list counts from 0, so at(1) is level 2. Level 2 gets its silver time plus 100 and level 3
  // its own plus 101, one unit apart across the limit.
  profile.SetInteger(L"Time_02", levels.at(1)->silverTime + 100);
  profile.SetInteger(L"Time_03", levels.at(2)->silverTime + 101);
  profile.SetInteger(L"Time_04", levels.at(3)->silverTime + 5000);
  auto five = makeMap(Plumo::GameMode::Classic, 5);
  five->mMapOffsetX = 0.0f;
  review(*five, "classic_trophies");
  auto thirty = makeMap(Plumo::GameMode::Classic, 30);
  for (int i = 0; i < 5; ++i) thirty->AddFlyingStar();
  for (int i = 0; i < 20; ++i) thirty->StepFlyingStars();
  review(*thirty, "classic_level30");
  thirty->mMapOffsetX = -1024.0f;
  review(*thirty, "right_end");
  GamePlay::Profile::Instance().SetInteger(L"Level", 20);
  auto survival = makeMap(Plumo::GameMode::Survival, 20);
  review(*survival, "survival");
  GamePlay::Profile::Instance().SetBool(L"relax_1", true);
  auto relax = makeMap(Plumo::GameMode::Relax, 20);
  review(*relax, "relax");
  auto room = makeMap(Plumo::GameMode::Classic, 30);
  room->EnterAwardRoom();
  // The view is put on the room's targets at once, so the picture shows the end of the move
  // without stepping through it.
  room->mMapOffsetX = static_cast<float>(room->mRoomTargetX);
  room->mMapOffsetY = static_cast<float>(room->mRoomTargetY);
  review(*room, "award_room");
  SUCCEED();
}

}  // namespace

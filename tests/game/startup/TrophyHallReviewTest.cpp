// The trophy hall entered from the map as a player enters it, on the game application and the
// assembled data tree, read back from the game window: the map's window stays behind, the bonus
// panel leaves the hall's title clear, and resting on a trophy opens its window. It leaves the
// review picture build/review/map/trophy_hall_hover.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/Rect.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/TweenEffect.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kHeight;
using startuptest::kWidth;
using startuptest::stage;
using startuptest::topActor;

// The map's own state, read from the map the game made.
struct MapState : Plumo::Map {
  static bool InHall(const Map& m) { return m.*(&MapState::mInAwardRoom); }
  static bool Leaving(const Map& m) { return m.*(&MapState::mLeavingAwardRoom); }
  static bool WindowShown(const Map& m) { return m.*(&MapState::mInfoShown); }
  static char WindowKind(const Map& m) { return m.*(&MapState::mInfoKind); }
  static std::int32_t WindowItem(const Map& m) { return m.*(&MapState::mInfoItem); }
  static const TweenEffect& Window(const Map& m) { return *(m.*(&MapState::mInfoTween)); }
  static float OffsetX(const Map& m) { return m.*(&MapState::mMapOffsetX); }
  static Plumo::ButtonWidget* AwardsButton(const Map& m) { return m.*(&MapState::mAwardsButton); }
  static Plumo::ButtonWidget* BackButton(const Map& m) { return m.*(&MapState::mBackButton); }
  static std::size_t TrophyCount(const Map& m) { return (m.*(&MapState::mBonusIcons)).size(); }
  static const BonusIcon& Trophy(const Map& m, std::size_t k) {
    return *(m.*(&MapState::mBonusIcons))[k];
  }
  static Plumo::Rect TrophyRect(const Map& m, std::size_t k) {
    return (m.*(&MapState::BonusIconRect))(Trophy(m, k));
  }
};

Plumo::Map* shownMap() {
  for (const GameTheater::StageActor& actor : stage().GetActors())
    if (auto* map = dynamic_cast<Plumo::Map*>(actor.GetWidget())) return map;
  return nullptr;
}

// A picture of the data tree, its pixels as the frame holds them.
std::vector<std::uint32_t> picturePixels(const std::string& path, int& width, int& height) {
  const std::string bytes = [&] {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string read;
    if (file == nullptr) return read;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) read.append(chunk, n);
    std::fclose(file);
    return read;
  }();
  KImage image;
  if (bytes.empty() ||
      !image.decode(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<std::uint32_t>(bytes.size())))
    return {};
  width = image.getWidth();
  height = image.getHeight();
  return {image.getPixels(), image.getPixels() + static_cast<std::size_t>(width) * height};
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(channel(a, shift) - channel(b, shift)) > 24) return false;
  return true;
}

// Golden lettering: strong red and green, little blue.
bool golden(std::uint32_t pixel) {
  return channel(pixel, 0) > 180 && channel(pixel, 8) > 120 && channel(pixel, 16) < 120;
}

class TrophyHallReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    mHarness = std::make_unique<Harness>(options);
    Harness& h = *mHarness;
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    h.setPresentTime(std::int64_t{4} * 10'000'000);
    ASSERT_TRUE(stepUntil([] { return topActor() == "TitleScreen"; }, 600));
    ASSERT_TRUE(h.finishLoading());
    ASSERT_TRUE(stepUntil([] { return topActor() == "MainMenu"; }, 800));
    // A player at level 12, the lessons skipped, four trophies won.
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.SetInteger(L"Level", 12);
    profile.SetInteger(L"Comics_12", 1);
    for (const wchar_t* key : {L"Bonus_00", L"Bonus_01", L"Bonus_02", L"Bonus_03"})
      profile.SetInteger(key, 1);
    profile.SetBool(L"isSkipped", true);
    gameSystem::tutorial::Instance().isSkipped = true;
    gameSystem::bonusSystem::Instance().RefreshOwned();
    Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
    // Play, as the main menu ends it.
    stage().CloseTopActor(1, 0);
    ASSERT_TRUE(stepUntil([] { return topActor() == "bonusDrawer"; }, 800));
    h.step(100);
    mMap = shownMap();
    ASSERT_NE(mMap, nullptr);
  }
  void TearDown() override { mHarness.reset(); }

  template <class Done>
  bool stepUntil(Done done, int limit) {
    for (int n = 0; n < limit && !mHarness->ended(); ++n) {
      if (done()) return true;
      mHarness->step();
    }
    return done();
  }

  // Rests on the first open level point inside the screen; false when none is.
  bool hoverAPoint() {
    for (int i = 0; i < mMap->GetStagePointCount(); ++i) {
      const Plumo::MapStagePoint* point = mMap->GetStagePoint(i);
      const int x = static_cast<int>(MapState::OffsetX(*mMap)) + point->mX + 10;
      const int y = point->mY + 10;
      if (point->mState == 0 || x < 120 || x > 900 || y < 80 || y > 680) continue;
      mHarness->mouseMove(x, y);
      mHarness->step(60);
      return MapState::WindowShown(*mMap) && MapState::WindowKind(*mMap) == 'P';
    }
    return false;
  }
  // Points at the button and clicks it, without a move over the map in between.
  void press(Plumo::ButtonWidget* button) {
    const Plumo::Point at = button->GetAbsPos();
    const int x = at.x + button->mWidth / 2;
    const int y = at.y + button->mHeight / 2;
    mHarness->mouseMove(x, y);
    mHarness->step();
    mHarness->click(x, y);
    mHarness->step();
  }
  std::vector<std::uint32_t> enterTheHall() {
    press(MapState::AwardsButton(*mMap));
    EXPECT_TRUE(stepUntil([&] { return MapState::InHall(*mMap); }, 400));
    mHarness->step(200);
    return mHarness->frame();
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<Harness> mHarness;
  Plumo::Map* mMap = nullptr;
};

TEST_F(TrophyHallReviewTest, TheHallOpensCleanWithItsTitleClearAndItsTrophiesTalk) {
  Harness& h = *mHarness;
  // The hall entered after the pointer has left the map's window: the reference.
  ASSERT_TRUE(hoverAPoint());
  const TweenEffect& window = MapState::Window(*mMap);
  ASSERT_NE(window.mImage.Get(), nullptr);
  const Plumo::Rect box(window.mX, window.mY, window.mImage.Get()->GetWidth(),
                        window.mImage.Get()->GetHeight());
  h.mouseMove(512, 10);
  h.step(100);
  ASSERT_FALSE(MapState::WindowShown(*mMap));
  const std::vector<std::uint32_t> clean = enterTheHall();
  press(MapState::BackButton(*mMap));
  ASSERT_TRUE(stepUntil([&] { return !MapState::Leaving(*mMap); }, 400));

  // The hall entered straight from the point's window: nothing of it comes along.
  ASSERT_TRUE(hoverAPoint());
  const std::vector<std::uint32_t> entered = enterTheHall();
  EXPECT_FALSE(MapState::WindowShown(*mMap));
  int changed = 0;
  for (int y = std::max(0, box.y); y < std::min(kHeight, box.y + box.height); ++y)
    for (int x = std::max(0, box.x); x < std::min(kWidth, box.x + box.width); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      if (!near(clean[at], entered[at])) ++changed;
    }
  EXPECT_LT(changed, box.width * box.height / 100) << "the map's window is over the hall";

  // The title's lettering is on the screen as the hall's picture has it.
  int width = 0;
  int height = 0;
  const std::vector<std::uint32_t> hall =
      picturePixels(std::string(VANTOREL_DATA_DIR) + "/map/gui/map/awardRoomBG.png", width, height);
  ASSERT_EQ(width, kWidth);
  int lettering = 0;
  int covered = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
      if (!golden(hall[at])) continue;
      ++lettering;
      if (!near(hall[at], entered[at])) ++covered;
    }
  ASSERT_GT(lettering, 300) << "no title found in the hall's picture";
  EXPECT_LT(covered, lettering / 50) << covered << " of " << lettering << " title pixels covered";

  // Resting on each trophy opens its window, with a text of its own.
  Plumo::PlumoProperties* texts = h->GetDefaultProperties();
  ASSERT_NE(texts, nullptr);
  for (std::size_t k = 0; k < MapState::TrophyCount(*mMap); ++k) {
    const Plumo::Rect trophy = MapState::TrophyRect(*mMap, k);
    h.mouseMove(trophy.x + trophy.width / 2, trophy.y + trophy.height / 2);
    h.step(70);
    EXPECT_TRUE(MapState::WindowShown(*mMap)) << k;
    EXPECT_EQ(MapState::WindowKind(*mMap), 'B') << k;
    EXPECT_EQ(MapState::WindowItem(*mMap), static_cast<std::int32_t>(k));
    const Plumo::MapBonusIcon& icon = MapState::Trophy(*mMap, k);
    const std::wstring key =
        (icon.mOwned ? L"IDS_MAP_BONUS_" : L"IDS_MAP_BONUS_INACTIVE_") + std::to_wstring(icon.mUid);
    EXPECT_FALSE(texts->GetString(key, L"").empty()) << k;
  }
  // The review picture: a trophy won, with its window.
  std::size_t won = 0;
  while (won + 1 < MapState::TrophyCount(*mMap) && !MapState::Trophy(*mMap, won).mOwned) ++won;
  const Plumo::Rect trophy = MapState::TrophyRect(*mMap, won);
  h.mouseMove(trophy.x + trophy.width / 2, trophy.y + trophy.height / 2);
  h.step(70);
  const std::string folder =
      testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/map");
  testsupport::saveFramePng(h.frame(), kWidth, kHeight, folder + "/trophy_hall_hover.png");
}

}  // namespace

// The map's information windows, arrows and award room drawn from the assembled data tree on
// the game window, saved as review pictures into build/review/map/<renderer>/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/images/KImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetFlags.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/game/LoadedGameApp.h"

namespace {

using startuptest::kHeight;
using startuptest::kWidth;

// Places the mouse over a spot on a hand-built map, runs updates until the window or arrow has had
// time to appear, then draws the map and saves the frame. The order matters: profile values first,
// then the map, the scroll offset, the mouse move, the updates and the drawing. The pictures are
// for looking at, with no pixel asserted, and their names differ from those of the other map test
// because both write to the same folder.
class WindowMap : public Plumo::Map {
 public:
  using Map::mInAwardRoom;
  using Map::mInfoShown;
  using Map::mMapOffsetX;
};

void savePng(const std::vector<std::uint32_t>& frame, const std::string& path) {
  auto* pixels = static_cast<std::uint32_t*>(std::malloc(frame.size() * sizeof(std::uint32_t)));
  // Forces the top byte to 0xFF so the saved picture is opaque: 0x00123456 becomes 0xFF123456. The
  // pixel block is handed to the image and not freed here, unlike the encoder's buffer.
  for (std::size_t i = 0; i < frame.size(); ++i) pixels[i] = frame[i] | 0xFF000000u;
  KImage image;
  image.setPixels(kWidth, kHeight, true, pixels);
  unsigned char* buffer = nullptr;
  std::uint32_t size = 0;
  if (image.encode(K_IMAGE_PNG, &buffer, &size)) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(buffer), size);
  }
  std::free(buffer);
}

class MapWindowReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::OpenLoadedGameApp(mHarness, VANTOREL_DATA_DIR);
    // A skip or fatal assertion inside the helper returns only from the helper, so its outcome has
    // to be checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }
  void TearDown() override { mHarness.reset(); }

  std::unique_ptr<WindowMap> makeMap(Plumo::GameMode mode, int level) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Plumo::Levels_Manager::Instance().SetLevel(level);
    GamePlay::Profile::Instance().SetInteger(L"Level", level);
    return std::make_unique<WindowMap>();
  }
  // Frames enough for the window to open.
  static void settle(WindowMap& map) {
    for (int i = 0; i < 120; ++i) map.UpdateF(1.0f);
  }
  // Hovers the first open point whose screen place lies in the quadrant; false when none.
  static bool hoverIn(WindowMap& map, bool right, bool lower) {
    for (float offset : {0.0f, -512.0f, -1024.0f}) {
      map.mMapOffsetX = offset;
      for (int i = 0; i < map.GetStagePointCount(); ++i) {
        const Plumo::MapStagePoint* p = map.GetStagePoint(i);
        // Scrolling moves points sideways only. A point at mX 700 with offset -512 is hovered at
        // screen x 198, in the left half. The map keeps the offset at which the point was found,
        // so the window is drawn for that same view.
        const int x = static_cast<int>(offset) + p->mX + 10;
        const int y = p->mY + 10;
        if (p->mState == 0 || x < 120 || x > 900 || y < 40 || y > 740) continue;
        if ((x >= 512) != right || (y >= 384) != lower) continue;
        map.MouseMove(x, y);
        return true;
      }
    }
    return false;
  }
  void review(WindowMap& map, const std::string& name) {
    Plumo::Graphics g;
    Plumo::ModalFlags flags;
    flags.mIsOver = true;
    flags.mOverFlags = Plumo::DrawFlag;
    map.DrawAll(flags, &g);
    map.DrawOverlay(&g);
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/map");
    savePng(mHarness->frame(), folder + "/" + name + ".png");
  }

  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
};

TEST_F(MapWindowReviewTest, ReviewPictures) {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  for (int level = 1; level < 30; ++level) {
    const std::wstring n = (level < 10 ? L"0" : L"") + std::to_wstring(level);
    // Numbers below 10 get a leading zero in the key. Level 7 writes Time_07 as 3679,
    // ServedBran_07 as 470 and SmilesNum_07 as 7.
    profile.SetInteger(L"Time_" + n, 3000 + 97 * level);
    profile.SetInteger(L"ServedBran_" + n, 400 + 10 * level);
    profile.SetInteger(L"SmilesNum_" + n, level % 9);
  }
  const char* corners[] = {"window_upper_left", "window_upper_right", "window_lower_left",
                           "window_lower_right"};
  for (int c = 0; c < 4; ++c) {
    auto map = makeMap(Plumo::GameMode::Classic, 30);
    // An odd c asks for the right half and c of 2 or more for the lower half, matching the order
    // of the names. A corner without an open point gets no picture, and the test goes on.
    if (!hoverIn(*map, c % 2 == 1, c >= 2)) continue;
    settle(*map);
    review(*map, corners[c]);
  }
  auto stars = makeMap(Plumo::GameMode::Classic, 30);
  stars->MouseMove(900, 30);
  settle(*stars);
  review(*stars, "window_stars");

  profile.SetInteger(L"survivalLevelTime_1", 366100);
  auto survival = makeMap(Plumo::GameMode::Survival, 20);
  survival->mMapOffsetX = 0.0f;
  const Plumo::MapStagePoint* first = survival->GetStagePoint(0);
  if (first != nullptr) survival->MouseMove(first->mX + 10, first->mY + 10);
  settle(*survival);
  review(*survival, "window_survival");

  profile.SetBool(L"relax_1", true);
  auto relax = makeMap(Plumo::GameMode::Relax, 20);
  const Plumo::Point blocker = relax->GetStageBlockerCoords(2);
  // Scrolls the blocker towards screen x 300, kept between -1024 and 0. A blocker at x 800 gives
  // offset -500 and a hover at 310; one at x 100 would give 200, which is cut to 0, and a hover at
  // 110.
  relax->mMapOffsetX = std::min(0.0f, std::max(-1024.0f, 300.0f - static_cast<float>(blocker.x)));
  relax->MouseMove(static_cast<int>(relax->mMapOffsetX) + blocker.x + 10, blocker.y + 10);
  settle(*relax);
  review(*relax, "window_relax");

  auto arrows = makeMap(Plumo::GameMode::Classic, 30);
  arrows->mMapOffsetX = -500.0f;
  arrows->MouseMove(1000, 300);
  for (int i = 0; i < 70; ++i) arrows->UpdateF(0.0f);
  // Put back after the updates, in case they scrolled the map while the mouse was near the edge,
  // so both arrow pictures show the same stretch.
  arrows->mMapOffsetX = -500.0f;
  review(*arrows, "arrow_right");
  arrows->MouseMove(10, 300);
  for (int i = 0; i < 70; ++i) arrows->UpdateF(0.0f);
  arrows->mMapOffsetX = -500.0f;
  review(*arrows, "arrow_left");

  auto room = makeMap(Plumo::GameMode::Classic, 30);
  room->ButtonDepress(3);
  // Stops as soon as the map reports being in the room; the cap of 100 updates keeps the test from
  // looping forever if it never does.
  for (int i = 0; i < 100 && !room->mInAwardRoom; ++i) room->UpdateF(1.0f);
  review(*room, "award_room_back");
  SUCCEED();
}

}  // namespace

// The menus drawn from the assembled data tree on the game window, after the real start-up: the
// main menu at rest and each dialog that opens over it, written to build/review/menus/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/widgets/Rect.h"
#include "game/menus/Options.h"
#include "game/menus/TMainMenu_info.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/TPauseMenu_sure.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/menus/notices/corruptedProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/app/AppHarness.h"

namespace {

using startuptest::FreshStart;

struct NoListener : GameTheater::StageListener {
  void OnActorClosed(std::wstring, std::int32_t) override {}
};

class MenuReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP()
          << "minutes of drawing under the sanitizers; the normal suite takes the pictures";
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    mHarness = std::make_unique<testsupport::AppHarness<Plumo::GameApp>>(options);
    if (!mHarness->hasDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(mHarness->initResult());
    // Each frame takes as long as eight updates: the pictures need settled screens, not every
    // frame drawn on the way.
    mHarness->setPresentTime(std::int64_t{8} * 10'000'000);
    // The logos, then the title screen while the loading thread runs.
    const auto& actors = Stage().GetActors();
    for (int i = 0; i < 600 && (actors.empty() || actors.back().GetName() != L"TitleScreen"); ++i)
      mHarness->step();
    ASSERT_TRUE(mHarness->finishLoading());
    for (int i = 0; i < 800 && (Plumo::StartupStep < 3 || actors.empty()); ++i) mHarness->step();
    ASSERT_FALSE(actors.empty());
    mHarness->runFor(2500);  // the menu slides in and settles
  }
  void TearDown() override { mHarness.reset(); }

  static GameTheater::Stage& Stage() { return GameTheater::Stage::Instance(); }

  // The current frame into build/review/menus/<name>.png; the frame for checks.
  std::vector<std::uint32_t> Review(const std::string& name) {
    mHarness->step();
    std::vector<std::uint32_t> frame = mHarness->frame();
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
    EXPECT_TRUE(testsupport::saveFramePng(frame, (*mHarness)->GetWidth(), (*mHarness)->GetHeight(),
                                          folder + "/" + name + ".png"))
        << name;
    return frame;
  }
  // Shown over what is up, left to open, reviewed, then closed again.
  void ReviewOver(const std::wstring& actor, Plumo::Widget* widget, const std::string& name) {
    const std::size_t before = Stage().GetActors().size();
    Stage().ShowActor(actor, widget, &mListener, false, GameTheater::Stage::kNoTransition);
    mHarness->runFor(1200);
    ASSERT_EQ(Stage().GetActors().size(), before + 1) << name;
    const std::vector<std::uint32_t> frame = Review(name);
    // A dialog darkens what lies under it: the corner is no longer the bare menu's.
    EXPECT_NE(frame[5], mMenuCorner) << name;
    Stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
    mHarness->runFor(300);
  }

  GameScreens::MainMenu* Menu() {
    for (const auto& actor : Stage().GetActors())
      if (actor.GetName() == L"MainMenu")
        return dynamic_cast<GameScreens::MainMenu*>(actor.GetWidget());
    return nullptr;
  }
  // The brightest channel of the welcome line's own pixels in the box: those that change when
  // the line is hidden; -1 when none does.
  int WelcomeBrightness(GameScreens::MainMenu& menu, const Plumo::Rect& box) {
    menu.mIsActive = true;
    mHarness->step();
    const std::vector<std::uint32_t> shown = mHarness->frame();
    menu.mIsActive = false;
    mHarness->step();
    const std::vector<std::uint32_t> hidden = mHarness->frame();
    menu.mIsActive = true;
    const int width = (*mHarness)->GetWidth();
    int brightest = -1;
    for (int y = box.y; y < box.y + box.height; ++y) {
      for (int x = box.x; x < box.x + box.width; ++x) {
        const std::uint32_t p = shown[y * width + x];
        if (p == hidden[y * width + x]) continue;
        brightest = std::max({brightest, int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)});
      }
    }
    return brightest;
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::AppHarness<Plumo::GameApp>> mHarness;
  NoListener mListener;
  std::uint32_t mMenuCorner = 0;
};

TEST_F(MenuReviewTest, TheMainMenuAndItsDialogs) {
  const std::vector<std::uint32_t> menu = Review("main_menu");
  mMenuCorner = menu[5];
  ReviewOver(L"Dialog", new Plumo::TMainMenu_sure(), "quit_sure");
  ReviewOver(L"Dialog", new Plumo::TMainMenu_info('s'), "survival_locked");
  ReviewOver(L"Dialog", new Plumo::TPauseMenu_sure(), "leave_level_sure");
  ReviewOver(L"Options", new Plumo::Options(), "options");
  ReviewOver(L"Dialog", new Plumo::corruptedProfile(), "corrupted_profile");
  // The name error opens over the profile list.
  Stage().ShowActor(L"Accounts", new Plumo::Accounts(), &mListener, false,
                    GameTheater::Stage::kNoTransition);
  mHarness->runFor(1200);
  Review("profiles");
  ReviewOver(L"Account_NewName_Error",
             new Plumo::TAccount_NewName_Error(Plumo::TAccount_NewName_Error::kDuplicateName),
             "profile_name_taken");
}

// The welcome line belongs to the menu: a pop-up dims it with the menu, and Options covers it.
TEST_F(MenuReviewTest, TheWelcomeLineLiesUnderTheDialogs) {
  GameScreens::MainMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  const Plumo::Rect line(menu->mNameCenterX - 80, menu->mNameCenterY - 2, 160, 26);
  const int bare = WelcomeBrightness(*menu, line);
  ASSERT_GT(bare, 200) << "the welcome line is drawn on the bare menu";

  // Right of the quit question's frame: still seen, darkened like the menu around it.
  Stage().ShowActor(L"Dialog", new Plumo::TMainMenu_sure(), &mListener, false,
                    GameTheater::Stage::kNoTransition);
  mHarness->runFor(1200);
  const Plumo::Rect besideSure(720, line.y, line.x + line.width - 720, line.height);
  const int dimmed = WelcomeBrightness(*menu, besideSure);
  EXPECT_GE(dimmed, 0);
  EXPECT_LT(dimmed, bare * 8 / 10);
  Stage().CloseTopActor(0, GameTheater::Stage::kNoTransition);
  mHarness->runFor(300);

  // Inside the Options frame, which spans the line: nothing of the line shows.
  Stage().ShowActor(L"Options", new Plumo::Options(), &mListener, false,
                    GameTheater::Stage::kNoTransition);
  mHarness->runFor(1200);
  const Plumo::Rect insideOptions(line.x, line.y, 860 - line.x, line.height);
  EXPECT_EQ(WelcomeBrightness(*menu, insideOptions), -1);
  Review("options_over_welcome");
}

}  // namespace

// The level result screen and the relax dialogs drawn from the assembled data tree on the game
// window: each page read back, checked where its pixels are known (against the shipped pictures)
// and saved as a review picture into build/review/results/<renderer>/.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/results/Statistic.h"
#include "game/results/TRelax_restart_sure.h"
#include "game/results/relaxStageInfo.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/results/ResultScreenFixture.h"

namespace {

using namespace resultscreen;

// The veils' maximum: level 100 drawn at 15 more, black over the background.
constexpr int kVeilAlpha = 115;
constexpr std::uint32_t kVeiled = 0x010101u * (kBackground * (255 - kVeilAlpha) / 255);

// Red, green and blue each within the tolerance.
::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want, int tolerance) {
  for (int n = 0; n < 3; ++n) {
    if (std::abs(Channel(got, n) - Channel(want, n)) > tolerance)
      return ::testing::AssertionFailure()
             << std::hex << "got 0x" << (got & 0xFFFFFFu) << ", want 0x" << (want & 0xFFFFFFu);
  }
  return ::testing::AssertionSuccess();
}

using ResultReviewTest = ResultScreenTest;

TEST_F(ResultReviewTest, OpeningPage) {
  Statistic& s = ShowScreen('i');
  Steps(600);
  ASSERT_TRUE(s.mPanelTween->IsFinished());
  const std::vector<std::uint32_t> frame = Review("opening_page");
  // At rest the panel stands at its layout place, moved down by its resting offset.
  const int px = s.mPanelTween->mX;
  const int py = s.mPanelTween->mY + s.mPanelBaseY;
  const Picture panel = LoadPicture("statistic/tasks");
  const Picture cup = LoadPicture("statistic/gold_cup");
  const Picture portrait = LoadPicture("statistic/daisy/daisy_intro");
  ASSERT_GT(panel.width, 0);
  ASSERT_GT(cup.width, 0);
  ASSERT_GT(portrait.width, 0);
  // Bare panel, left of the task box and below the portrait.
  ASSERT_TRUE(panel.Opaque(30, 330));
  EXPECT_TRUE(Near(At(frame, px + 30, py + 330), panel.At(30, 330), 1));
  // The gold cup, a fifth of its size, centred on its point: its middle shows the cup, a point
  // that the full-size cup would cover shows the panel.
  const int cupX = px + s.mIntroGoldCupPos.x;
  const int cupY = s.mIntroGoldCupPos.y;
  ASSERT_TRUE(cup.Opaque(cup.width / 2, cup.height / 2));
  EXPECT_TRUE(Near(At(frame, cupX, cupY), cup.At(cup.width / 2, cup.height / 2), 12));
  const int above = cupY - cup.height / 4;
  EXPECT_TRUE(Near(At(frame, cupX, above), panel.At(cupX - px, above - py), 1));
  // The advisor at its screen place, over everything but the sparkles.
  const int faceX = portrait.width / 2;
  const int faceY = portrait.height / 3;
  ASSERT_TRUE(portrait.Opaque(faceX, faceY));
  EXPECT_TRUE(
      Near(At(frame, s.mPortraitX + faceX, s.mPortraitY + faceY), portrait.At(faceX, faceY), 1));
  // The veil at its maximum over the background, away from the panel and the sparkles.
  EXPECT_TRUE(Near(At(frame, 5, 5), kVeiled, 1));
  EXPECT_TRUE(Near(At(frame, kWidth - 5, kHeight - 5), kVeiled, 1));

  // The first zone, the one the page's lesson opens.
  ASSERT_FALSE(s.mZones.empty());
  s.MouseMove(s.mZones[0].x + s.mZones[0].wid / 2, s.mZones[0].y + s.mZones[0].hei / 2);
  Steps(200);
  EXPECT_TRUE(s.mInfoOpened);
  Review("opening_page_zone_window");
}

TEST_F(ResultReviewTest, ClassicBoards) {
  Statistic& gold = ShowScreen('G');
  // The time bonus starts counting with the first counting item.
  for (int i = 0; i < 2000 && !gold.mBonusCounting; ++i) Steps(1);
  Steps(10);
  Review("gold_mid_count");
  Steps(2000);
  Review("gold_at_rest");
  Close();
  for (const auto& [letter, name] : {std::pair{'S', "silver"}, {'N', "none"}}) {
    ShowScreen(letter);
    Steps(2000);
    Review(name);
    Close();
  }
}

TEST_F(ResultReviewTest, SmallPanels) {
  struct Case {
    char letter;
    GameMode mode;
    const char* name;
  };
  for (const Case& c :
       {Case{'U', GameMode::Survival, "survival"}, Case{'U', GameMode::Relax, "relax"},
        Case{'l', GameMode::Classic, "lost"}}) {
    ShowScreen(c.letter, c.mode);
    Steps(600);
    Review(c.name);
    Close();
  }
}

TEST_F(ResultReviewTest, RelaxDialogs) {
  Show(new Plumo::TRelax_restart_sure());
  Steps(600);
  Review("relax_restart");
  Close();
  for (int mode : {0, 1, 2}) {
    Show(new Plumo::relaxStageInfo(mode, mode == 0 ? 1500 : 2));
    Steps(600);
    const std::vector<std::uint32_t> frame = Review("unlock_mode_" + std::to_string(mode));
    EXPECT_TRUE(Near(At(frame, 5, 5), kVeiled, 1)) << "mode " << mode;
    Close();
  }
}

}  // namespace

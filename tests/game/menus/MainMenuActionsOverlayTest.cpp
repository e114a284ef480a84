// The menu's overlay: the welcome text while no dialog the menu opened is covered, and the
// fading hint over a hovered locked mode button.
#include <gtest/gtest.h>

#include "framework/properties/PlumoProperties.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/accounts/TAccount_NewName_Error.h"
#include "tests/game/menus/MainMenuActionsSupport.h"

namespace menuactions {
namespace {

using testsupport::RecordingPlumoGraphics;

class MainMenuActionsOverlayTest : public MainMenuActionsTest {
 protected:
  // The two hint strings are set to known texts, so that a test can tell from the text alone which
  // locked mode is being explained.
  void SetUp() override {
    MainMenuActionsTest::SetUp();
    mApp->mDefaultProperties->SetString(L"IDS_MAIN_MENU_SURV_UNAVAILABLE", L"Survival locked");
    mApp->mDefaultProperties->SetString(L"IDS_MAIN_MENU_RELAX_UNAVAILABLE", L"Relax locked");
    mPlate.Create(296, 56);
  }
  // The texts of one overlay draw.
  std::vector<RecordingPlumoGraphics::Call> Texts(MainMenu& menu) {
    // Each call is one real draw and so also moves the hint's fade on by one step; tests must not
    // call it merely to look. The images and the full call list of that draw are kept in mImages
    // and mLast.
    RecordingPlumoGraphics g;
    menu.DrawOverlay(&g);
    mImages = g.Only("Image");
    mLast = g.mCalls;
    return g.Only("Text");
  }
  std::vector<RecordingPlumoGraphics::Call> mLast;
  std::vector<RecordingPlumoGraphics::Call> mImages;
  Plumo::PlumoImage mPlate;
};

TEST_F(MainMenuActionsOverlayTest, TheWelcomeTextHidesWhileTheChooserIsCoveredByItsError) {
  MainMenu& menu = ShowMenu();
  menu.mNameCenterX = 791;
  menu.mNameCenterY = 300;
  auto texts = Texts(menu);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, L"Welcome, Ann");
  EXPECT_EQ(texts[0].args, (std::vector<std::int32_t>{791, 300, -1, Plumo::JUSTIFY_CENTER}));
  // The overlay begins with Push and ends with Pop, so its changes to the graphics state do not
  // reach what is drawn next.
  EXPECT_EQ(mLast.front().name, "Push");
  EXPECT_EQ(mLast.back().name, "Pop");

  menu.ButtonDepress(MainMenu::kChangeAccId);
  ASSERT_EQ(TopName(), "Accounts");
  // Opening the chooser alone does not hide the welcome text; it goes when the error dialog covers
  // the chooser and the menu turns inactive.
  EXPECT_EQ(Texts(menu).size(), 1u);
  Stage().ShowActor(L"Account_NewName_Error", new Plumo::TAccount_NewName_Error(0),
                    menu.mAccountsDialog, false, GameTheater::Stage::kNoTransition);
  EXPECT_FALSE(menu.mIsActive);
  EXPECT_TRUE(Texts(menu).empty());
  Stage().CloseTopActor(-1, GameTheater::Stage::kNoTransition);
  EXPECT_TRUE(menu.mIsActive);
  EXPECT_EQ(Texts(menu).size(), 1u);
}

TEST_F(MainMenuActionsOverlayTest, TheLockedHintFadesInByEightPerDrawAndWrapsAt256) {
  const struct {
    std::int32_t button;
    const wchar_t* text;
  } cases[] = {{MainMenu::kSurvivalId, L"Survival locked"}, {MainMenu::kRelaxId, L"Relax locked"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    MainMenu& menu = ShowMenu();
    testsupport::PointAt(menu.mStatInfoWindowImage, &mPlate);
    menu.ButtonMouseEnter(c.button);
    EXPECT_EQ(Sounds(), 1);
    std::vector<std::int32_t> alphas;
    // Draws 1 to 31 give 8 to 248. The 32nd would give 256 and wraps to 0, so the hint vanishes
    // for one draw and the 33rd starts again at 8.
    for (int n = 0; n < 33; ++n) {
      const auto texts = Texts(menu);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[1].text, c.text);
      EXPECT_EQ(texts[1].args, (std::vector<std::int32_t>{93, 543, 245, Plumo::JUSTIFY_CENTER}));
      ASSERT_EQ(mImages.size(), 1u);
      const RecordingPlumoGraphics::Call& plates = mImages[0];
      EXPECT_EQ(plates.image, &mPlate);
      EXPECT_EQ(plates.args, (std::vector<std::int32_t>{68, 530}));
      EXPECT_TRUE(plates.tint);
      // Plate and text share one alpha, so they fade together.
      EXPECT_EQ(plates.color.GetAlpha(), texts[1].color.GetAlpha());
      alphas.push_back(texts[1].color.GetAlpha());
    }
    for (int n = 0; n < 31; ++n) EXPECT_EQ(alphas[n], 8 * (n + 1));
    EXPECT_EQ(alphas[31], 0);
    EXPECT_EQ(alphas[32], 8);
    // Leaving resets the fade, so the next hover starts at 8 and does not go on from the last
    // value.
    menu.ButtonMouseLeave(c.button);
    EXPECT_EQ(menu.mLockInfoAlpha, 0);
    EXPECT_EQ(Texts(menu).size(), 1u);
    menu.ButtonMouseEnter(c.button);
    EXPECT_EQ(Texts(menu)[1].color.GetAlpha(), 8);
    // The menu is closed before the next case shows a new one.
    Stage().CloseAllActors();
  }
}

TEST_F(MainMenuActionsOverlayTest, OwnedModesDrawNoHint) {
  Own(10);
  Own(12);
  MainMenu& menu = ShowMenu();
  // Hovering an owned mode neither adds a text to the welcome line nor starts the fade, so the
  // alpha is still 0 after a draw.
  menu.ButtonMouseEnter(MainMenu::kSurvivalId);
  menu.ButtonMouseEnter(MainMenu::kRelaxId);
  EXPECT_EQ(Texts(menu).size(), 1u);
  EXPECT_EQ(menu.mLockInfoAlpha, 0);
}

}  // namespace
}  // namespace menuactions

// The main menu built on a headless application: its layout, buttons, volumes, logo grid, the
// opening slides carrying the buttons, keys, and the drawing order of the scene.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/controls/ButtonWidget.h"
#include "framework/sound/MusicSoundBase.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/shell/TAudio.h"
#include "tests/game/menus/MainMenuTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"

namespace {

using GameScreens::MainMenu;
using menutest::MainMenuTest;

void expectRect(Plumo::Widget* w, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height) {
  // A null widget ends this helper before it is dereferenced; the calling test carries on with its
  // next line.
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mX, x);
  EXPECT_EQ(w->mY, y);
  EXPECT_EQ(w->mWidth, width);
  EXPECT_EQ(w->mHeight, height);
}

// Checks the places right after construction, before any update has run. The slides later move
// these same buttons, and their test expects them to end on the numbers given here.
TEST_F(MainMenuTest, ConstructionPlacesTheButtonsFromTheLayout) {
  MainMenu& menu = NewMenu();
  EXPECT_EQ(menu.mWidth, 1024);
  EXPECT_EQ(menu.mHeight, 768);
  expectRect(menu.mPlayButton, 402, 590, 266, 65);
  expectRect(menu.mOptionsButton, 723, 606, 266, 65);
  expectRect(menu.mExitButton, 690, 692, 266, 65);
  expectRect(menu.mSurvivalButton, 74, 684, 266, 65);
  expectRect(menu.mRelaxButton, 42, 598, 266, 65);
  EXPECT_EQ(menu.mChangeAccButton->mX, 660);
  EXPECT_EQ(menu.mChangeAccButton->mY, 318);
  EXPECT_EQ(menu.mPlayButton->mNormalRect, Plumo::Rect(20, 12, 265, 64));
  EXPECT_EQ(menu.mPlayButton->mDownRect, Plumo::Rect(20, 12, 265, 64));
  // Exit has a pressed rectangle of its own, starting two pixels further left and up than Play's
  // and two larger in each size, so the values cannot be shared between the buttons.
  EXPECT_EQ(menu.mExitButton->mDownRect, Plumo::Rect(18, 10, 267, 66));
  for (Plumo::ButtonWidget* b : {menu.mExitButton, menu.mOptionsButton, menu.mChangeAccButton,
                                 menu.mPlayButton, menu.mSurvivalButton, menu.mRelaxButton})
    EXPECT_TRUE(b->mHandCursor);
  EXPECT_EQ(menu.mPlayButton->mId, MainMenu::kPlayId);
  EXPECT_EQ(menu.mRelaxButton->mId, MainMenu::kRelaxId);
  EXPECT_EQ(menu.mNameCenterX, 791);
  EXPECT_EQ(menu.mNameCenterY, 300);
  // These counts also cover the fixed indexes that other tests use, such as the third flower and
  // the last logo frame.
  EXPECT_EQ(menu.mEyes.size(), 5u);
  EXPECT_EQ(menu.mHands.size(), 2u);
  EXPECT_EQ(menu.mShines.size(), 4u);
  EXPECT_EQ(menu.mFlowers.size(), 10u);
  EXPECT_EQ(menu.mOpeningSprites.size(), 11u);
  EXPECT_EQ(menu.mHeroImages.size(), 2u);
  EXPECT_EQ(menu.mLogoFrameRefs.size(), 3u);
  EXPECT_EQ(menu.mWelcomeImages.size(), 2u);
}

TEST_F(MainMenuTest, VolumesComeFromTheProfileClamped) {
  // Built before the menus, so that each new menu's music volume can be read back from the helper
  // as well as from the application.
  TAudio audio(mApp.get());
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  struct Case {
    std::int32_t stored;  // 0 leaves the keys unset
    std::int32_t music, sound, voice, local;
  };
  // The row with 0 must come first: the profile keeps what later rows write, so the keys are unset
  // only then. 150 is cut to 100 and -5 raised to 0 for all four volumes.
  const Case cases[] = {{0, 25, 100, 50, 50}, {150, 100, 100, 100, 100}, {-5, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored != 0) {
      for (const wchar_t* key :
           {L"MUSIC_VOLUME", L"SOUND_VOLUME", L"VOICE_VOLUME", L"LOCAL_SOUND_VOLUME"})
        profile.SetInteger(key, c.stored);
    }
    // Construction alone applies the volumes; no update is needed.
    NewMenu();
    EXPECT_EQ(mApp->GetMusicVolume(), c.music);
    EXPECT_EQ(mApp->GetSfxVolume(), c.sound);
    EXPECT_EQ(mApp->GetVoiceVolume(), c.voice);
    EXPECT_EQ(mApp->GetLocalSoundVolume(), c.local);
    EXPECT_EQ(audio.GetMusicVolume(), c.music);
  }
}

TEST_F(MainMenuTest, SlidesBringTheButtonsExactlyToTheirPlacesAndStartTheLogo) {
  // One whole step and one fractional step. With 1.6666666 a sprite will not generally hit its
  // target by plain addition, yet the final places must still be exact.
  for (float f : {1.0f, 1.6666666f}) {
    SCOPED_TRACE(f);
    MainMenu& menu = NewMenu();
    // A single step is enough to put the buttons at their sliding positions: exit, account and the
    // name to the right of their places, play below and survival to the left.
    menu.UpdateF(f);
    // Riding buttons start off their places.
    EXPECT_GT(menu.mExitButton->mX, 690);
    EXPECT_GT(menu.mPlayButton->mY, 590);
    EXPECT_LT(menu.mSurvivalButton->mX, 74);
    EXPECT_GT(menu.mChangeAccButton->mX, 660);
    EXPECT_GT(menu.mNameCenterX, 791);
    EXPECT_FALSE(menu.mLogo.started);
    // The limit turns a slide that never ends into a failed check below instead of an endless
    // loop.
    for (int pass = 0; pass < 2000 && !menu.mLogo.started; ++pass) menu.UpdateF(f);
    // The further steps let any remaining slide finish, and would reveal a button that drifts on
    // after reaching its place.
    for (int pass = 0; pass < 400; ++pass) menu.UpdateF(f);
    for (const GameScreens::SlideSprite& s : menu.mOpeningSprites) EXPECT_FALSE(s.moving);
    EXPECT_TRUE(menu.mLogo.started);
    expectRect(menu.mPlayButton, 402, 590, 266, 65);
    expectRect(menu.mExitButton, 690, 692, 266, 65);
    expectRect(menu.mOptionsButton, 723, 606, 266, 65);
    expectRect(menu.mSurvivalButton, 74, 684, 266, 65);
    expectRect(menu.mRelaxButton, 42, 598, 266, 65);
    EXPECT_EQ(menu.mChangeAccButton->mX, 660);
    EXPECT_EQ(menu.mChangeAccButton->mY, 318);
    EXPECT_EQ(menu.mNameCenterX, 791);
    EXPECT_EQ(menu.mNameCenterY, 300);
  }
}

// Records the ids the keys turn into.
class KeyMenu : public MainMenu {
 public:
  // Built without a parent, as NewMenu does. It lives on the test's stack, so it is gone before
  // TearDown releases the application.
  KeyMenu() : MainMenu(nullptr) {}
  // Replaces the menu's own reaction, so a key press is only noted and opens or closes nothing.
  void ButtonDepress(std::int32_t id) override { ids.push_back(id); }
  std::vector<std::int32_t> ids;
};

TEST_F(MainMenuTest, EnterPressesPlayAndEscapeExit) {
  KeyMenu menu;
  // All 256 codes are sent, and the list may hold just one id: no second key may press Play, and
  // Escape must do nothing until it is released.
  for (std::int32_t key = 0; key < 256; ++key) menu.KeyDown(key);
  EXPECT_EQ(menu.ids, std::vector<std::int32_t>{MainMenu::kPlayId});
  menu.ids.clear();
  for (std::int32_t key = 0; key < 256; ++key) menu.KeyUp(key);
  EXPECT_EQ(menu.ids, std::vector<std::int32_t>{MainMenu::kExitId});
}

TEST_F(MainMenuTest, HoverFlagsAndTheirReset) {
  MainMenu& menu = NewMenu();
  menu.ButtonMouseEnter(MainMenu::kSurvivalId);
  menu.ButtonMouseEnter(MainMenu::kRelaxId);
  EXPECT_TRUE(menu.mSurvivalHovered);
  EXPECT_TRUE(menu.mRelaxHovered);
  // Set by hand so that the reset below has something to clear.
  menu.mLockInfoAlpha = 40;
  // Leaving Play clears the flags of the other two buttons, so the reset does not depend on which
  // button was left.
  menu.ButtonMouseLeave(MainMenu::kPlayId);
  EXPECT_FALSE(menu.mSurvivalHovered);
  EXPECT_FALSE(menu.mRelaxHovered);
  EXPECT_EQ(menu.mLockInfoAlpha, 0);
}

}  // namespace

namespace {

// A data tree of its own: the shipped layout and placeholder pictures of the given names.
class MainMenuPicturesTest : public MainMenuTest {
 protected:
  // Must run before NewMenu, since the menu finds its layout and pictures relative to the working
  // directory. The shipped layout is read through the source path, which does not depend on that
  // directory.
  void UseTree(std::initializer_list<const char*> pictures) {
    std::ifstream shipped(std::string(VANTOREL_SOURCE_DIR) + "/data/properties/mainmenu.xml",
                          std::ios::binary);
    const std::string layout((std::istreambuf_iterator<char>(shipped)), {});
    mTree.write("data/properties/mainmenu.xml", layout);
    // The word "picture" is enough as content, because these tests compare which image is used and
    // its grid, not its pixels.
    for (const char* name : pictures) mTree.write(std::string(name) + ".png", "picture");
    ASSERT_EQ(chdir(mTree.path().c_str()), 0);
  }
  void TearDown() override {
    // Drops the bonus records a test has added. The base then leaves the tree's folder, before
    // mTree itself is destroyed.
    gameSystem::bonusSystem::UseForTests("{}");
    MainMenuTest::TearDown();
  }
  testsupport::TempFolder mTree;
};

TEST_F(MainMenuPicturesTest, LockedModesShowTheLockPictureInEveryState) {
  UseTree({"data/mainmenu_bttns/b_survival", "data/mainmenu_bttns/b_survival_a",
           "data/mainmenu_bttns/b_survival_lock", "data/mainmenu_bttns/b_relax",
           "data/mainmenu_bttns/b_relax_a", "data/mainmenu_bttns/b_relax_lock"});
  gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
  // The number ties the bonus to its profile key: 30 is owned through "Bonus_30". With both
  // records present and neither owned, both modes start locked.
  bonuses.AddRecordForTests(gameSystem::bonusSystem::BONUS_SURVIVAL_OPEN, 30);
  bonuses.AddRecordForTests(gameSystem::bonusSystem::BONUS_RELAX_OPEN, 31);
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  MainMenu& menu = NewMenu();
  for (const auto* images : {&menu.mSurvivalImages, &menu.mRelaxImages}) {
    ASSERT_EQ(images->size(), 3u);
    // If the pictures had failed to load, the comparisons below would match null with null and
    // prove nothing.
    for (const auto& ref : *images) ASSERT_NE(ref.Get(), nullptr);
  }
  struct Look {
    Plumo::ButtonWidget* button;
    const std::vector<GameScreens::MenuImageRef>& images;
  };
  // Index 0 is the normal picture, 1 the one for hovering and pressing, and 2 the lock. A locked
  // button uses 2 for all three states but stays enabled.
  const Look looks[] = {{menu.mSurvivalButton, menu.mSurvivalImages},
                        {menu.mRelaxButton, menu.mRelaxImages}};
  for (const Look& look : looks) {
    EXPECT_EQ(look.button->mButtonImage, look.images[2].Get());
    EXPECT_EQ(look.button->mOverImage, look.images[2].Get());
    EXPECT_EQ(look.button->mDownImage, look.images[2].Get());
    EXPECT_FALSE(look.button->mDisabled);
  }
  // Owning the survival bonus opens only survival.
  profile.SetInteger(L"Bonus_30", 1);
  // The menu chose its pictures at construction, so the change in the profile shows only after
  // this call.
  menu.CheckRelaxAndSurvivalBonuses();
  EXPECT_EQ(menu.mSurvivalButton->mButtonImage, menu.mSurvivalImages[0].Get());
  EXPECT_EQ(menu.mSurvivalButton->mOverImage, menu.mSurvivalImages[1].Get());
  EXPECT_EQ(menu.mSurvivalButton->mDownImage, menu.mSurvivalImages[1].Get());
  EXPECT_EQ(menu.mRelaxButton->mButtonImage, menu.mRelaxImages[2].Get());
  // Swapping the pictures must leave the button's rectangles as the layout set them.
  EXPECT_EQ(menu.mSurvivalButton->mNormalRect, Plumo::Rect(20, 12, 265, 64));
}

TEST_F(MainMenuPicturesTest, TheLogoGridHoldsForEveryHolderOfThePicture) {
  UseTree({"data/mainmenu/logo_anim"});
  MainMenu& menu = NewMenu();
  ASSERT_NE(menu.mLogoImage.Get(), nullptr);
  // Asked for after the menu was built: the cache hands out the same image, so the 4 by 10 grid
  // the menu put on it must be visible here too.
  const GameScreens::MenuImageRef other =
      mApp->GetSharedImageCache()->GetSharedImage("data/mainmenu/logo_anim", "", true);
  const GameScreens::MenuImageRef* holders[] = {&menu.mLogoImage, &menu.mLogoFrameRefs[2], &other};
  for (const GameScreens::MenuImageRef* ref : holders) {
    // Checks first that the holders really share one image; otherwise equal grids would say
    // nothing about sharing.
    ASSERT_EQ(ref->Get(), menu.mLogoImage.Get());
    EXPECT_EQ(ref->Get()->GetNumCols(), 4);
    EXPECT_EQ(ref->Get()->GetNumRows(), 10);
  }
}

}  // namespace

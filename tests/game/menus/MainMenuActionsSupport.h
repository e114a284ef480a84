// The main menu's action tests: the menu shown on the Stage as "MainMenu" in a widget manager
// with the audio doubles, the shipped layout files from the source tree, the program's profile
// store with a named player, and the two opening-mode bonuses in the catalogue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/images/SharedImageCache.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/shell/SoundIds.h"
#include "game/tutorial/tutorial.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/game/MenuDialogsSupport.h"

namespace menuactions {

using GameScreens::MainMenu;
using Log = std::vector<std::string>;

class MainMenuActionsTest : public menudialogs::MenuDialogsTest {
 protected:
  void SetUp() override {
    MenuDialogsTest::SetUp();
    mPanelPicture.Create(305, 88);
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    SoundIds::ResetAll();
    gameSystem::bonusSystem::UseForTests("{}");
    gameSystem::bonusSystem& bonuses = gameSystem::bonusSystem::Instance();
    bonuses.AddRecordForTests(gameSystem::bonusSystem::BONUS_RELAX_OPEN, 10);
    bonuses.AddRecordForTests(gameSystem::bonusSystem::BONUS_SURVIVAL_OPEN, 12);
    Profile().ForgetForTests();
    Profile().CreateUser(L"Ann");
    bonuses.RefreshOwned();
  }
  void TearDown() override {
    Stage().CloseAllActors();
    mApp->DeleteQueuedObjects();
    mMenu.reset();
    gameSystem::bonusSystem::UseForTests("{}");
    Profile().SetCorrupted(false);
    MenuDialogsTest::TearDown();
  }

  static GamePlay::Profile& Profile() { return GamePlay::Profile::Instance(); }
  static std::string TopName() {
    const auto& actors = Stage().GetActors();
    return actors.empty() ? std::string() : audiotest::narrow(actors.back().GetName());
  }
  // Every click and hover sound the menu played so far.
  int Sounds() const { return mCalls.count("PlaySampleGap"); }

  // A new menu on the Stage, as the host shows it.
  MainMenu& ShowMenu() {
    mMenu = std::make_unique<MainMenu>(nullptr);
    Stage().ShowActor(L"MainMenu", mMenu.get(), &mListener, true,
                      GameTheater::Stage::kNoTransition);
    // The account panel gets a picture of its own size.
    for (GameScreens::SlideSprite& sprite : mMenu->mOpeningSprites)
      if (sprite.isAccountPanel) testsupport::PointAt(sprite.image, &mPanelPicture);
    mCalls.clear();
    return *mMenu;
  }
  // n update passes with the queued deletions.
  void Updates(int n) {
    for (int i = 0; i < n; ++i) {
      mManager->UpdateFrame();
      mApp->DeleteQueuedObjects();
    }
  }
  void Own(std::int32_t uid) {
    Profile().SetInteger(L"Bonus_" + std::to_wstring(uid), 1);
    gameSystem::bonusSystem::Instance().RefreshOwned();
  }

  testsupport::RecordingRendererScope mRenderer;
  Plumo::PlumoImage mPanelPicture;
  std::unique_ptr<MainMenu> mMenu;
};

}  // namespace menuactions

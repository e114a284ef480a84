// The main menu entering and leaving the widget tree: focus, the game mode, the requested level,
// the "MainMenu" resource group with the edit background bound to it, and the per-tick update.
#include <memory>
#include <string>

#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "tests/game/menus/MainMenuTestSupport.h"

namespace {

using GameScreens::MainMenu;

// Adds what the base fixture lacks for entering the tree: a resource manager that knows one small
// "MainMenu" group, and a widget manager to add the menu to.
class MainMenuTreeTest : public menutest::MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    mApp->mResourceManager = std::make_unique<Plumo::ResourceManager>();
    mFolder.write("edit.png", "picture");
    // The manifest names its folder by path, because the working directory is the source tree and
    // not mFolder.
    const std::string manifest = mFolder.write(
        "res.xml",
        "<?xml version=\"1.0\"?>\n<ResourceManifest><Resources id=\"MainMenu\"><SetDefaults "
        "path=\"" +
            mFolder.path() +
            "/\"/><Image id=\"IMAGE_EDIT_BG\" "
            "path=\"edit.png\"/></Resources></ResourceManifest>\n");
    ASSERT_TRUE(
        mApp->mResourceManager->ParseResourcesFile(std::wstring(manifest.begin(), manifest.end())));
    mManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
  }
  void TearDown() override {
    // The widget manager was built on mApp, and globals such as IMAGE_EDIT_BG outlive the resource
    // manager. Both are dealt with before the base TearDown destroys the application.
    mManager.reset();
    ResourceIds::UnbindGroup(L"");
    MainMenuTest::TearDown();
  }
  // Asks the resource manager itself and not the global pointer, so loading and binding are
  // checked separately. An image missing from the map counts as not loaded.
  bool EditBackgroundLoaded() {
    const auto& images = mApp->mResourceManager->GetImageMap();
    const auto found = images.find(L"IMAGE_EDIT_BG");
    return found != images.end() && found->second->IsLoaded();
  }

  testsupport::TempFolder mFolder;
  std::unique_ptr<Plumo::WidgetManager> mManager;
};

TEST_F(MainMenuTreeTest, EnteringLoadsTheGroupAndResetsModeAndLevelLeavingFreesIt) {
  Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  // A second menu later does all of it again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Both values differ from what entering must set, so a menu that leaves them untouched fails.
    // The second round repeats this after the group was freed once.
    levels.SetMode(Plumo::GameMode::Survival);
    stage.RequestedLevel = 4;
    MainMenu& menu = NewMenu();
    // Construction alone loads nothing; the group comes with entering the tree.
    EXPECT_FALSE(EditBackgroundLoaded());
    mManager->AddWidget(&menu);
    EXPECT_TRUE(levels.IsClassic());
    EXPECT_EQ(stage.RequestedLevel, GameTheater::Stage::kNoRequestedLevel);
    EXPECT_TRUE(EditBackgroundLoaded());
    EXPECT_NE(IMAGE_EDIT_BG, nullptr);
    // Removal does not destroy the menu, which stays in mMenus until TearDown.
    mManager->RemoveWidget(&menu);
    EXPECT_FALSE(EditBackgroundLoaded());
    EXPECT_EQ(IMAGE_EDIT_BG, nullptr);
  }
}

TEST_F(MainMenuTreeTest, UpdateStepsTheIdleSprites) {
  MainMenu& menu = NewMenu();
  // The starting values are read from the menu, so the test fixes only the advance of one update:
  // half a unit of angle and one tick.
  const float flowerAngle = menu.mFlowers[2]->angle;
  const std::int32_t eyesTick = menu.mEyes[0]->tick;
  const std::int32_t handTick = menu.mHands[1]->tick;
  const std::int32_t shineTick = menu.mShines[0]->tick;
  menu.Update();
  EXPECT_FLOAT_EQ(menu.mFlowers[2]->angle, flowerAngle + 0.5f);
  EXPECT_EQ(menu.mEyes[0]->tick, eyesTick + 1);
  EXPECT_EQ(menu.mHands[1]->tick, handTick + 1);
  EXPECT_EQ(menu.mShines[0]->tick, shineTick + 1);
}

}  // namespace

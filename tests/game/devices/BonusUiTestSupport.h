// The bonus panel's and chooser's fixture: a headless application whose shared-image cache loads
// small pictures of the sizes the layouts expect, the Stage in a widget manager, a fresh profile,
// the shipped layout files, and a catalogue with active, passive and unselectable bonuses.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/images/SharedImageCache.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/shell/Stage.h"
#include "game/tutorial/tutorial.h"
#include "platform/text/Utf.h"
#include "tests/support/FramePng.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TempDataHome.h"

namespace bonusuitest {

// Active unless told otherwise.
inline gameSystem::bonusSystem::BonusRecord record(int uid, bool passive = false,
                                                   bool notSelectable = false) {
  // Fields not set here keep the defaults of BonusRecord.
  gameSystem::bonusSystem::BonusRecord r;
  r.uid = uid;
  r.passive = passive;
  r.notSelectable = notSelectable;
  return r;
}

// Base of the bonus tests. SetUp builds the application first, then resets the shared instances,
// fills the catalogue and puts the Stage into the widget manager; TearDown undoes this in an order
// that keeps the application alive until queued objects are gone. The helpers prepare the profile
// and layouts, which has to happen before a panel or chooser is built, and then open them the way
// the game does.
class BonusUiTest : public testing::Test {
 protected:
  void SetUp() override {
    static testsupport::TempDataHome home;  // the profile store keeps its first folder
    // Picture paths such as "data/bonuses/bg" are relative, so the test works inside its temporary
    // folder and remembers the old one for TearDown.
    mOldDir = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.path());
    mApp = std::make_unique<Plumo::PlumoAppBase>();
    mApp->mSharedImageCache = std::make_unique<Plumo::SharedImageCache>();
    mApp->mWidgetManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
    Plumo::TakeDataProblems();
    // These instances outlive a single test, so they are reset here as well as in TearDown;
    // otherwise bonuses or tutorial steps of one test would show up in the next.
    Plumo::Levels_Manager::ResetForTests();
    gameSystem::bonusSystem::UseForTests("{}");
    gameSystem::tutorial::Instance() = gameSystem::tutorial();
    profile().CreateUser(L"Tester");
    profile().ResetLevelValues();
    // A failed assertion here ends SetUp and the test body is skipped. Tests later reload this
    // same user by name to check what was saved.
    ASSERT_TRUE(profile().AddUser(L"Tester"));
    // The Stage is shared between tests too, so a pending operation or game manager from before is
    // dropped before it joins the new widget manager.
    stage().PendingOperation = GameTheater::Stage::kNothing;
    stage().SetGameManager(nullptr);
    manager().AddWidget(&stage());
    for (const auto& [path, w, h] :
         std::vector<std::tuple<std::string, int, int>>{{"data/bonuses/bg", 420, 150},
                                                        {"data/bonuses/bg_wishes", 110, 100},
                                                        {"data/bonuses/bg_wishes_empty", 100, 90},
                                                        {"data/bonuses/buttons/button_0", 150, 40},
                                                        {"data/bonuses/buttons/button_1", 150, 40},
                                                        {"data/bonuses/buttons/b_ok", 150, 48},
                                                        {"data/bonuses/buttons/b_ok_a", 150, 48},
                                                        {"data/bonuses/scroll_line", 20, 330},
                                                        {"data/bonuses/scroll", 28, 40},
                                                        {"data/bonuses/selector_bg", 600, 560},
                                                        {"data/bonuses/checked", 72, 36},
                                                        {"data/bonuses/bonus_tab", 520, 104}})
      picture(path, w, h);
    // One icon for each uid from 0 to 7, which covers the whole catalogue below.
    for (int uid = 0; uid < 8; ++uid) picture("data/bonuses/icons/" + std::to_string(uid), 84, 84);
    // Active 1, 2, 3, 4, 6; passive 5; 7 never listed.
    for (int uid : {1, 2, 3, 4}) catalogue().AddRecordForTests(record(uid));
    catalogue().AddRecordForTests(record(5, true));
    catalogue().AddRecordForTests(record(6));
    catalogue().AddRecordForTests(record(7, true, true));
    // Only the starting point: a test may call useLayouts afterwards, as long as it does so before
    // building a widget.
    useShippedLayouts();
  }
  void TearDown() override {
    mApp->mRunLoopEnded = true;
    // The Stage is a shared instance that the widget manager must not keep, so it leaves before
    // the manager is destroyed with the application.
    manager().RemoveWidget(&stage());
    // Widgets queued for deletion go while the application and its image cache still exist.
    mApp->DeleteQueuedObjects();
    gameSystem::SetBonusLayoutFolderForTests(L"");
    Plumo::Levels_Manager::ResetForTests();
    catalogue().ResetForTests();
    gameSystem::tutorial::Instance() = gameSystem::tutorial();
    mApp.reset();
    // Leaves the temporary folder before mFolder is destroyed, which happens only after TearDown.
    std::filesystem::current_path(mOldDir);
    KMiscTools::clearDrawingThread();
  }

  // A one-colour picture below the working folder ("data/x/y" gets ".png").
  void picture(const std::string& path, int width, int height) {
    // The cast makes the product a size_t, so it is not computed in int.
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFCC6633u);
    const std::string file = mFolder.path() + "/" + path + ".png";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // A failed assertion leaves only this helper; SetUp itself runs on, with the failure recorded.
    ASSERT_TRUE(testsupport::saveFramePng(pixels, width, height, file));
  }
  Plumo::WidgetManager& manager() { return *mApp->mWidgetManager; }
  GamePlay::Profile& profile() { return GamePlay::Profile::Instance(); }
  Plumo::Levels_Manager& levels() { return Plumo::Levels_Manager::Instance(); }
  // One update of the tree, then the deferred deletions.
  void pass() {
    manager().UpdateFrame();
    mApp->DeleteQueuedObjects();
  }

  gameSystem::bonusSystem& catalogue() { return gameSystem::bonusSystem::Instance(); }
  void useShippedLayouts() {
    gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(VANTOREL_SOURCE_DIR));
  }
  // The three files of the folder "layouts" below the working folder; an empty text leaves a
  // file out.
  void useLayouts(const std::string& drawer, const std::string& selector, const std::string& item) {
    // The layout folder is set to "layouts", and the files lie in data/properties below it, as in
    // the source tree. Files written by an earlier call in the same test stay unless they are
    // overwritten.
    const std::string base = "layouts/data/properties/";
    if (!drawer.empty()) mFolder.write(base + "bonusDrawer.json", drawer);
    if (!selector.empty()) mFolder.write(base + "bonusSelector.json", selector);
    if (!item.empty()) mFolder.write(base + "bonusSelectorItem.json", item);
    gameSystem::SetBonusLayoutFolderForTests(platform::utf8ToUtf16(mFolder.path() + "/layouts"));
  }
  void own(std::initializer_list<int> uids) {
    // The uid is padded to two digits, so 5 becomes "Bonus_05". Ownership is only added, never
    // taken away.
    for (int uid : uids) profile().SetInteger(Plumo::StrFormat(L"Bonus_%02d", uid), 1);
  }
  void setSlots(const std::wstring& prefix, int a, int b, int c) {
    const int values[] = {a, b, c};
    // Keys count from 1: with the prefix "bonus_slot_" the three values go to bonus_slot_1 to
    // bonus_slot_3. Pass -1 for an empty slot.
    for (int i = 0; i < 3; ++i) profile().SetInteger(prefix + std::to_wstring(i + 1), values[i]);
  }
  std::vector<int> slotUids(const gameSystem::bonusDrawer& panel) {
    std::vector<int> uids;
    // Gives one entry per slot in panel order, with -1 for an empty one, the same form that
    // setSlots takes.
    for (const auto& slot : panel.slots) uids.push_back(slot->empty ? -1 : slot->uid);
    return uids;
  }
  GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
  std::wstring topName() {
    // The last actor is the topmost one.
    return stage().GetActors().empty() ? L"" : stage().GetActors().back().GetName();
  }
  // A panel on the Stage without a map, as the map shows it.
  gameSystem::bonusDrawer* showPanel() {
    // The panel is handed to the Stage, so callers must not delete it and may use the pointer only
    // while the actor lives.
    auto* panel = new gameSystem::bonusDrawer();
    stage().ShowActor(L"bonusDrawer", panel, nullptr, false, GameTheater::Stage::kNoTransition);
    return panel;
  }
  // The panel's chooser, opened by a click on its first slot.
  gameSystem::bonusSelector* openChooser(gameSystem::bonusDrawer* panel) {
    panel->Update();
    const Plumo::Rect& first = panel->slotRects.at(0);
    // One pixel inside the slot's corner, so the click does not depend on how the edge itself is
    // treated.
    panel->MouseDown(first.x + 1, first.y + 1, 1);
    // Returns null when the click opened nothing, so callers can assert instead of crashing.
    if (topName() != L"bonusSelector") return nullptr;
    return dynamic_cast<gameSystem::bonusSelector*>(stage().GetActors().back().GetWidget());
  }

  // Members are destroyed in reverse order, so the recording renderer, declared first, outlasts
  // the application and the folder.
  testsupport::RecordingRendererScope mRenderer;
  testsupport::TempFolder mFolder;
  std::filesystem::path mOldDir;
  std::unique_ptr<Plumo::PlumoAppBase> mApp;
};

}  // namespace bonusuitest

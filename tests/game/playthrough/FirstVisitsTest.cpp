// The map's first visits played with the mouse in the game application on the assembled data
// tree: a first start through the main menu and the name entry to the map's greeting, its stars
// and its pointer at level 1, which starts the level; then a profile as the game leaves it after
// a gold level 1, whose map counts its stars, awards the first trophy, and walks the player
// through the bonus panel and its chooser before level 2 starts. Each step's rectangle and
// arrow are checked against what they point at; pictures go to build/review/map/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/images/PlumoImage.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/devices/bonus_ui/bonusDrawer.h"
#include "game/devices/bonus_ui/bonusSelector.h"
#include "game/devices/bonus_ui/bonusSelectorItemView.h"
#include "game/map/Map.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/game/playthrough/PlaythroughSupport.h"
#include "tests/support/RunConditions.h"

namespace playthrough {
namespace {

class FirstVisitsTest : public PlaythroughTest {
 protected:
  // Up to the main menu with nobody's profile yet; music and voices muted.
  void SetUp() override {
    mReviewFolder = "map";
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP()
          << "minutes of drawing under the sanitizers; the map's unit tests cover the logic";
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    if (mGameSizedDisplay) {
      options.desktopWidth = kWidth;
      options.desktopHeight = kHeight;
    }
    h = std::make_unique<Harness>(options);
    if (!h->hasDisplay()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(h->initResult());
    // Each frame takes as long as four updates: fewer frames to draw.
    h->setPresentTime(std::int64_t{4} * 10'000'000);
    ASSERT_TRUE(StepUntilTop("TitleScreen", 600));
    ASSERT_TRUE(h->finishLoading());
    ASSERT_TRUE(StepUntilTop("MainMenu", 800));
    MuteMusicAndVoices();
  }

  void ClickOk() { ClickTutorialOk(); }

  // Play on the main menu, up to the new player's name box with its Yes button.
  void OpenNameBox(Plumo::Accounts** names) {
    GameScreens::MainMenu* menu = (*h)->GetMainMenu()->GetMainMenu();
    ASSERT_NE(menu, nullptr);
    h->step(300);
    ClickAt(WidgetRect(*menu->mPlayButton));
    ASSERT_TRUE(StepUntilTop("AccountsStart", 200));
    h->step(80);
    *names = dynamic_cast<Plumo::Accounts*>(stage().GetActors().back().GetWidget());
    ASSERT_NE(*names, nullptr);
    ASSERT_NE((*names)->mYesButton, nullptr);
  }

  // A display of the game's size, which the game fills. On the default, larger one the window
  // is centred, and the pointer, warped within the test display, cannot reach the map's bottom
  // buttons.
  bool mGameSizedDisplay = false;

  void Review(const std::string& name) { SaveReview("visit_" + name); }
  // The tutorial position in the player's saved profile, -1 when none.
  int SavedLessonStep() {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    const auto saved = profile.ReadSavedIntegers(profile.GetUserName());
    const auto found = saved.find(L"currentTutorialStep");
    return found == saved.end() ? -1 : found->second;
  }
};

TEST_F(FirstVisitsTest, AFirstStartIsGreetedShownItsStarsAndStartsLevelOne) {
  // Play, and the proposed name confirmed.
  Plumo::Accounts* names = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenNameBox(&names));
  ClickAt(WidgetRect(*names->mYesButton));
  Plumo::Map* map = WaitForMap();
  ASSERT_NE(map, nullptr) << "on top: " << TopActor();
  EXPECT_EQ(GamePlay::Profile::Instance().GetUserName(), L"Player");

  // The greeting: the map held at -700 with its buttons disabled.
  ASSERT_TRUE(WaitForStep("MAP_FIRST_HELLO"));
  EXPECT_EQ(MapPeek::OffsetX(*map), -700.0f);
  EXPECT_TRUE(MapPeek::ButtonsDisabled(*map, true));
  // The player reads it.
  h->step(100);
  Review("first_hello");
  ClickOk();

  // The stars, answered while the map still scrolls back: the window closes, the scroll ends
  // on its own and the pointer at level 1 follows with its ring.
  ASSERT_TRUE(WaitForStep("MAP_FIRST_THIS_IS_YOUR_STARS"));
  EXPECT_GT(MapPeek::OffsetX(*map), -700.0f);
  h->step(20);
  Review("first_stars");
  ClickOk();
  EXPECT_FALSE(MapPeek::ScrolledBack(*map));
  EXPECT_LT(MapPeek::OffsetX(*map), 0.0f);
  ASSERT_TRUE(WaitForStep("MAP_FIRST_CLICK_HERE_TO_START_PLAYING", 1000));
  EXPECT_TRUE(MapPeek::ScrolledBack(*map));
  EXPECT_EQ(MapPeek::OffsetX(*map), 0.0f);
  EXPECT_TRUE(lesson().GetCurrentStep()->haveImage);
  h->step(30);
  Review("first_click_here");

  // The rectangle over level 1's point starts level 1, with its goals page.
  ClickStepRect(MapPeek::PointRect(*map, 0));
  EXPECT_TRUE(GamePlay::Profile::Instance().GetBool(L"MAP_FIRST_TUTORIAL", false));
  ASSERT_TRUE(WaitForLevel()) << "on top: " << TopActor();
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 1);
  ASSERT_TRUE(StepUntilTop("Statistic", 3000));
  h->step(100);
  Review("first_level_one");
}

// The pointer's hint answered with its OK instead of a click on level 1's point: the map's part
// of the tutorial is over, the map is free and its Play button starts level 1.
class DismissedHintTest : public FirstVisitsTest {
 protected:
  DismissedHintTest() { mGameSizedDisplay = true; }

  // A new player named (null keeps the proposed name) and the map's greeting answered: the map,
  // with the stars' window on its way; null when the map or its greeting does not come.
  Plumo::Map* PastTheGreeting(const char* name) {
    Plumo::Accounts* names = nullptr;
    OpenNameBox(&names);
    if (names == nullptr) return nullptr;
    if (name != nullptr) {
      h->text(name);
      h->step(10);
    }
    ClickAt(WidgetRect(*names->mYesButton));
    Plumo::Map* map = WaitForMap();
    if (map == nullptr || !WaitForStep("MAP_FIRST_HELLO")) return nullptr;
    h->step(100);
    ClickOk();
    return map;
  }
};

TEST_F(DismissedHintTest, PlayStillStartsLevelOne) {
  Plumo::Map* map = PastTheGreeting("Ann");
  ASSERT_NE(map, nullptr) << "on top: " << TopActor() << ", step " << lesson().GetCurrentStepName();
  // The stars' window waits for its answer: the scroll back ends and the window stays, the
  // saved position still the map lesson's start.
  ASSERT_TRUE(WaitForStep("MAP_FIRST_THIS_IS_YOUR_STARS"));
  ASSERT_GE(StepUntil(1000, [&] { return MapPeek::ScrolledBack(*map); }), 0);
  h->step(600);
  EXPECT_EQ(lesson().GetCurrentStepName(), "MAP_FIRST_THIS_IS_YOUR_STARS");
  EXPECT_TRUE(TutorialSettled());
  EXPECT_EQ(SavedLessonStep(), 0);
  Review("stars_waiting");
  ClickOk();
  ASSERT_TRUE(WaitForStep("MAP_FIRST_CLICK_HERE_TO_START_PLAYING", 1000));
  EXPECT_TRUE(lesson().GetCurrentStep()->haveImage);
  h->step(100);

  ClickOk();
  EXPECT_TRUE(GamePlay::Profile::Instance().GetBool(L"MAP_FIRST_TUTORIAL", false));
  EXPECT_EQ(lesson().listener, nullptr);
  EXPECT_TRUE(MapPeek::ButtonsDisabled(*map, false));
  h->step(60);
  EXPECT_FALSE(lesson().GetDrawer()->mVisible);
  ClickAt(WidgetRect(*MapPeek::Play(*map)));
  ASSERT_TRUE(WaitForLevel()) << "on top: " << TopActor();
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 1);
}

// The stars' OK lies in the map's right edge zone. Answered while the map still scrolls back,
// with the player's hand still moving in the zone, the scroll back ends, the pointer at level 1
// follows and its rectangle starts the level.
TEST_F(DismissedHintTest, StarsAnsweredInTheRightEdgeZoneStillLeadToLevelOne) {
  Plumo::Map* map = PastTheGreeting(nullptr);
  ASSERT_NE(map, nullptr) << "on top: " << TopActor() << ", step " << lesson().GetCurrentStepName();
  ASSERT_TRUE(WaitForStep("MAP_FIRST_THIS_IS_YOUR_STARS"));
  const Plumo::Rect ok = WidgetRect(*lesson().GetDrawer()->okButton);
  const Plumo::Rect zone(924, 192, 100, 384);
  const int x = std::max(ok.x + ok.width / 2, zone.x + 4);
  const int y = ok.y + ok.height / 2;
  ASSERT_TRUE(Holds(ok, x, y) && Holds(zone, x, y))
      << "the OK at (" << ok.x << ", " << ok.y << ", " << ok.width << ", " << ok.height
      << ") is outside the zone";
  ASSERT_LT(MapPeek::OffsetX(*map), 0.0f);
  ClickAt(x, y);
  EXPECT_EQ(lesson().GetCurrentStepName(), "MAP_FIRST_CLICK_HERE_TO_START_PLAYING");
  const int moved = StepUntil(1500, [&] {
    if (h->passes().size() % 8 == 0) h->mouseMove(x + static_cast<int>(h->passes().size() % 3), y);
    return lesson().GetCurrentStepName() == "MAP_FIRST_CLICK_HERE_TO_START_PLAYING" &&
           MapPeek::ScrolledBack(*map) && TutorialSettled();
  });
  ASSERT_GE(moved, 0) << "the map at " << MapPeek::OffsetX(*map);
  EXPECT_EQ(MapPeek::OffsetX(*map), 0.0f);
  h->step(30);
  Review("stars_in_edge_zone");
  ClickStepRect(MapPeek::PointRect(*map, 0));
  ASSERT_TRUE(WaitForLevel()) << "on top: " << TopActor();
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 1);
}

class ReturningVisitTest : public FirstVisitsTest {
 protected:
  ReturningVisitTest() { mGameSizedDisplay = true; }

  // The profile as the game leaves it after a gold level 1 played with its tutorials.
  static void GoldLevelOnePlayed() {
    GamePlay::Profile& profile = GamePlay::Profile::Instance();
    profile.AddUser(L"Ann");
    profile.CreateUser(L"Ann");
    profile.SetBool(Plumo::Accounts::kPlayerUsedKey, true);
    profile.SetInteger(L"Level", 2);
    const std::pair<const wchar_t*, std::int32_t> results[] = {
        {L"Time_1_01", 3900},   {L"ServedBran_1_01", 900}, {L"Brand_1_01", 900},
        {L"SmilesNum_1_01", 8}, {L"Stars_1_01", 5},        {L"ServedStars_1_01", 5},
        {L"WinMode_1_01", 'G'}, {L"Money_1_01", 160}};
    for (const auto& [key, value] : results) profile.SetInteger(key, value);
    for (const wchar_t* group :
         {L"MAP_FIRST_TUTORIAL", L"GAME_FIRST_TUTORIAL", L"STATISTIC_FIRST_TUTORIAL"})
      profile.SetBool(group, true);
    // The result screen's tutorial leaves the position after its last step.
    std::int32_t after = 0;
    for (std::size_t i = 0; i < lesson().steps.size(); ++i)
      if (lesson().steps[i]->group == "STATISTIC_FIRST_TUTORIAL") after = static_cast<int>(i) + 1;
    profile.SetInteger(L"currentTutorialStep", after);
  }

  // Play on the main menu, on to the map; null when the menu or the map does not come.
  Plumo::Map* PlayToTheMap() {
    GameScreens::MainMenu* menu = (*h)->GetMainMenu()->GetMainMenu();
    if (menu == nullptr) return nullptr;
    h->step(300);
    ClickAt(WidgetRect(*menu->mPlayButton));
    return WaitForMap();
  }
};

TEST_F(ReturningVisitTest, AfterAGoldFirstLevelTheFanIsAwardedAndEquippedThroughThePanel) {
  GoldLevelOnePlayed();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SaveUser();
  lesson().LoadState();

  Plumo::Map* map = PlayToTheMap();
  ASSERT_NE(map, nullptr) << "on top: " << TopActor();
  EXPECT_EQ(MapPeek::AwardState(*map), 0);
  EXPECT_TRUE(map->mNewBonusExpected);

  // The star counter reaches the fan's price: the fan is awarded and saved at once, the map
  // still locked.
  ASSERT_GE(StepUntil(1000, [&] { return MapPeek::AwardState(*map) >= 1; }), 0)
      << "stars shown " << MapPeek::StarsShown(*map);
  EXPECT_EQ(MapPeek::StarsShown(*map), 5);
  EXPECT_TRUE(map->mNewBonusExpected);
  EXPECT_EQ(profile.ReadSavedIntegers(L"Ann").count(L"Bonus_00"), 1u);
  h->step(40);
  Review("award_light");

  // Into the trophy hall, where the second tutorial opens over the lit trophy. A careless
  // player clicks the trophy and where the OK comes while the window still rises: it stays.
  ASSERT_GE(StepUntil(3000,
                      [] {
                        return lesson().GetCurrentStepName() == "MAP_SECOND_TUTORIAL_INTRO" &&
                               lesson().GetDrawer()->mVisible;
                      }),
            0);
  int careless = 0;
  while (!TutorialSettled() && careless < 100) {
    ClickAt(careless % 2 == 0 ? MapPeek::IconRect(*map, 0)
                              : WidgetRect(*lesson().GetDrawer()->okButton));
    ++careless;
  }
  EXPECT_GT(careless, 2);
  EXPECT_EQ(lesson().GetCurrentStepName(), "MAP_SECOND_TUTORIAL_INTRO");
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_INTRO", 3000));
  EXPECT_TRUE(MapPeek::InAwardRoom(*map));
  EXPECT_EQ(lesson().listener, map);
  Review("second_intro");
  ClickOk();
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO"));
  ClickOk();

  // The panel's show button, its first slot and the chooser's first tab.
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON"));
  gameSystem::bonusDrawer* panel = map->GetBonusDrawer();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->showButton, nullptr);
  ClickStepRect(WidgetRect(*panel->showButton));
  ASSERT_GE(StepUntil(400, [&] { return panel->isOpen && !panel->movingDown; }), 0);
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT"));
  ASSERT_FALSE(panel->slotRects.empty());
  Plumo::Rect slot = panel->slotRects.front();
  const Plumo::Point panelAt = panel->GetAbsPos();
  slot.x += panelAt.x;
  slot.y += panelAt.y;
  h->step(30);
  Review("second_panel_open");
  ClickStepRect(slot);
  gameSystem::bonusSelectorItemView* list = nullptr;
  ASSERT_GE(StepUntil(400,
                      [&] {
                        list = lesson().activeBonusItemView;
                        return list != nullptr && list->selector != nullptr &&
                               list->selector->GetContentOffsetY() == 0;
                      }),
            0);
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_SELECT_BONUS"));
  ASSERT_FALSE(list->items.empty());
  const gameSystem::BonusSelectorItem& fan = *list->items.front();
  EXPECT_EQ(fan.uid, kFanUid);
  const Plumo::Point listAt = list->GetAbsPos();
  h->step(30);
  Review("second_chooser");
  ClickStepRect(Plumo::Rect(listAt.x + fan.x, listAt.y + fan.y + list->scrollOffset,
                            gameSystem::PictureWidth(list->tabImage),
                            gameSystem::PictureHeight(list->tabImage)));
  EXPECT_TRUE(fan.equipped);

  // Done: the chooser's OK saves the slot; the map is free and Play starts level 2.
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_COMPLETE"));
  ClickOk();
  EXPECT_TRUE(profile.GetBool(L"MAP_SECOND_TUTORIAL", false));
  EXPECT_EQ(lesson().listener, nullptr);
  ASSERT_NE(list->selector->okButton, nullptr);
  h->step(60);
  ClickAt(WidgetRect(*list->selector->okButton));
  ASSERT_TRUE(StepUntilTop("bonusDrawer", 600)) << "on top: " << TopActor();
  EXPECT_EQ(lesson().activeBonusItemView, nullptr);
  EXPECT_FALSE(map->mNewBonusExpected);
  EXPECT_TRUE(MapPeek::ButtonsDisabled(*map, false));
  ClickAt(WidgetRect(*MapPeek::Back(*map)));
  ASSERT_GE(
      StepUntil(300, [&] { return !MapPeek::InAwardRoom(*map) && MapPeek::Play(*map)->mVisible; }),
      0);
  h->step(20);
  Review("second_done");
  const auto saved = profile.ReadSavedIntegers(L"Ann");
  const auto value = [&](const wchar_t* key) {
    const auto it = saved.find(key);
    return it == saved.end() ? -1 : it->second;
  };
  EXPECT_EQ(value(L"Bonus_00"), 1);
  EXPECT_EQ(value(L"bonus_slot_1"), kFanUid);
  // The tutorial's position is stored past the map's part.
  const std::int32_t position = value(L"currentTutorialStep");
  ASSERT_GE(position, 0);
  if (static_cast<std::size_t>(position) < lesson().steps.size()) {
    EXPECT_NE(lesson().steps[static_cast<std::size_t>(position)]->group, "MAP_SECOND_TUTORIAL");
  }
  ClickAt(WidgetRect(*MapPeek::Play(*map)));
  ASSERT_TRUE(WaitForLevel()) << "on top: " << TopActor();
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 2);
}

// The game closed at the fan's lesson's third step, the fan awarded and saved: started again, the
// map opens the trophy hall and the lesson from its first step, answered with clicks.
TEST_F(ReturningVisitTest, AFanLessonLeftPartWayComesBackWhenTheGameStartsAgain) {
  GoldLevelOnePlayed();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  profile.SetInteger(L"Bonus_00", 1);
  std::int32_t left = -1;
  for (std::size_t i = 0; i < lesson().steps.size(); ++i)
    if (lesson().steps[i]->name == "MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON")
      left = static_cast<int>(i);
  ASSERT_GE(left, 0);
  profile.SetInteger(L"currentTutorialStep", left);
  profile.SaveUser();
  lesson().LoadState();

  Plumo::Map* map = PlayToTheMap();
  ASSERT_NE(map, nullptr) << "on top: " << TopActor();
  EXPECT_FALSE(map->mNewBonusExpected) << "the fan is not awarded twice";
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_INTRO", 1000));
  EXPECT_EQ(lesson().listener, map);
  ASSERT_GE(StepUntil(600, [&] { return MapPeek::InAwardRoom(*map); }), 0);
  h->step(30);
  Review("second_resumed");
  ClickOk();
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO"));
  ClickOk();
  ASSERT_TRUE(WaitForStep("MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON"));
  EXPECT_FALSE(profile.GetBool(L"MAP_SECOND_TUTORIAL", false));
}

}  // namespace
}  // namespace playthrough

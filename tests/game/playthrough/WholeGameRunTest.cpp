// The whole game played by a player in the game application on the assembled data tree, from an
// empty per-user folder: the logos, the menu, a name typed at the chooser, the map's greeting,
// level 1 played for gold with its goals page and its skipped tutorial, the result board, the
// award of the fan, back to the menu and out; then the saved files, read by a fresh profile, and
// a second start on them after eight gold levels, whose Play shows the second stage's comic and
// map. Every action is the harness's mouse or keyboard at places read off the screens. Pictures
// go to build/review/wholegame/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "framework/controls/ButtonWidget.h"
#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/util/MTRand.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "game/club/TGame.h"
#include "game/comics/Comics.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/bonusSystem.h"
#include "game/map/Map.h"
#include "game/map/MapProgress.h"
#include "game/menus/TMainMenu_Parent.h"
#include "game/menus/TMainMenu_sure.h"
#include "game/menus/accounts/Accounts.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorialDrawer.h"
#include "tests/game/playthrough/PlaythroughSupport.h"

namespace playthrough {
namespace {

constexpr int kSdlReturn = 13;
constexpr int kSdlEscape = 27;
constexpr int kSdlSpace = ' ';
// Virtual updates the level may take (it is won within its gold time of about 40 s, after the
// wait for the first client).
constexpr int kFourthLevelUpdates = 15000;
// Updates to a drawn frame: through the menus, and during the level's play.
constexpr std::int64_t kMenuUpdatesPerFrame = 4;
constexpr std::int64_t kPlayUpdatesPerFrame = 16;

template <class T>
T* TopWidget() {
  const auto& actors = stage().GetActors();
  return actors.empty() ? nullptr : dynamic_cast<T*>(actors.back().GetWidget());
}

bool OwnerOnly(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & 077) == 0;
}

class WholeGameRunTest : public PlaythroughTest {
 protected:
  // Unlike the other playthroughs, this one also runs under the sanitizers: its frames are few
  // enough (about 110 s there).
  void SetUp() override { mReviewFolder = "wholegame"; }

  // The game application on the data tree, on a display of the game's size (the map's bottom
  // buttons are in reach of the pointer), the generator seeded.
  void Start(bool keepUserFolder) { StartGameSized(keepUserFolder, kMenuUpdatesPerFrame); }
  void FramesOf(std::int64_t updates) { h->setPresentTime(updates * kUpdateNs); }

  void Key(int key) {
    h->keyDown(key);
    h->keyUp(key);
  }

  // The logos, a key that skips them, the title and the menu; music and voices muted.
  void StartUpToTheMenu() {
    ASSERT_TRUE(h->initResult());
    ASSERT_EQ(TopActor(), "DevPubLogo");
    h->step(100);
    SaveReview("01_logo");
    for (int n = 0; n < 20 && TopActor() == "DevPubLogo"; ++n) {
      Key(kSdlSpace);
      h->step(20);
    }
    ASSERT_TRUE(StepUntilTop("TitleScreen", 100));
    h->step(8);
    SaveReview("01_title");
    ASSERT_TRUE(h->finishLoading());
    ASSERT_TRUE(StepUntilTop("MainMenu", 800));
    ASSERT_FALSE(stage().GetActors().empty());
    EXPECT_EQ(stage().GetActors().front().GetName(), L"MainMenuParent");
    MuteMusicAndVoices();
  }

  GameScreens::MainMenu* Menu() {
    Plumo::TMainMenu_Parent* host = (*h)->GetMainMenu();
    return host != nullptr ? host->GetMainMenu() : nullptr;
  }

  // The map free for the player: no award under way, its buttons enabled, out of the award
  // room (the Back button takes it there), then its main-menu button to a fresh menu.
  void MapToMainMenu(Plumo::Map& map, const std::string& review) {
    ASSERT_GE(
        StepUntil(3000,
                  [&] {
                    return !map.mNewBonusExpected &&
                           (MapPeek::AwardState(map) == 0 || MapPeek::AwardState(map) >= 10) &&
                           MapPeek::ButtonsDisabled(map, false);
                  }),
        0)
        << "award state " << MapPeek::AwardState(map);
    h->step(30);
    SaveReview(review + "_free");
    if (MapPeek::InAwardRoom(map)) {
      ClickAt(WidgetRect(*MapPeek::Back(map)));
      ASSERT_GE(StepUntil(600, [&] { return !MapPeek::AwayFromMap(map); }), 0);
    }
    Plumo::ButtonWidget* button = MapPeek::MainMenu(map);
    ASSERT_NE(button, nullptr);
    ASSERT_GE(StepUntil(200, [&] { return button->mVisible && !button->mDisabled; }), 0);
    h->step(20);
    SaveReview(review + "_before_menu");
    GameScreens::MainMenu* before = Menu();
    ClickAt(WidgetRect(*button));
    ASSERT_TRUE(StepUntilTop("MainMenu", 400)) << "on top: " << TopActor();
    EXPECT_EQ(stage().GetGameManager(), nullptr);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(Menu(), before);
  }

  // Exit, the question, YES: the loop ends on its own; then the after-loop work.
  void ExitThroughTheMenu(const std::string& review) {
    GameScreens::MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    h->step(150);
    SaveReview(review + "_menu");
    ClickAt(WidgetRect(*menu->mExitButton));
    ASSERT_TRUE(StepUntilTop("Sure", 100));
    h->step(60);
    SaveReview(review + "_sure");
    auto* sure = TopWidget<Plumo::TMainMenu_sure>();
    ASSERT_NE(sure, nullptr);
    ClickAt(WidgetRect(*sure->mYesButton));
    for (int n = 0; n < 600 && !h->ended(); ++n) h->step();
    ASSERT_TRUE(h->ended());
    EXPECT_FALSE((*h)->HasFailed());
    h.reset();
  }
};

TEST_F(WholeGameRunTest, FromAnEmptyFolderToGoldOnLevelOneAndBackAfterEightLevels) {
  const auto started = std::chrono::steady_clock::now();
  Start(false);
  if (!h->hasDisplay()) GTEST_SKIP() << "no display";
  const std::string folder = h->userFolder();

  // 1. The first start: the game centre registers the placeholder player.
  StartUpToTheMenu();
  if (HasFatalFailure()) return;
  GameScreens::MainMenu* menu = Menu();
  ASSERT_NE(menu, nullptr);
  h->step(300);
  SaveReview("01_main_menu");
  ASSERT_NE(Plumo::TInstances::Instance().GameCenter, nullptr);
  EXPECT_EQ(Plumo::TInstances::Instance().GameCenter->UserName(), "Player");

  // 2. Play, its countdown, and the chooser proposing "Player"; "Ann" typed over it.
  ClickAt(WidgetRect(*menu->mPlayButton));
  h->step(30);
  SaveReview("02_countdown");
  ASSERT_TRUE(StepUntilTop("AccountsStart", 200));
  h->step(80);
  auto* names = TopWidget<Plumo::Accounts>();
  ASSERT_NE(names, nullptr);
  ASSERT_NE(names->mNameEdit, nullptr);
  EXPECT_EQ(names->mNameEdit->mText, L"Player");
  SaveReview("02_name_proposed");
  h->text("Ann");
  h->step(10);
  EXPECT_EQ(names->mNameEdit->mText, L"Ann");
  SaveReview("02_name_typed");
  Key(kSdlReturn);

  // 3. The game manager and the map, with no comic before level 1.
  ASSERT_TRUE(StepUntilTop("GameManager", 400)) << "on top: " << TopActor();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  EXPECT_EQ(profile.GetUserName(), L"Ann");
  const std::vector<std::wstring> users = profile.ReadSavedUserNames();
  EXPECT_NE(std::find(users.begin(), users.end(), L"Ann"), users.end());
  EXPECT_TRUE(
      OwnerOnly(folder + "/" + Plumo::WStringToString(profile.GetUserFileName(L"Ann")) + ".xml"));
  EXPECT_TRUE(OwnerOnly(folder + "/Users.xml"));
  bool comicShown = false;
  ASSERT_GE(StepUntil(1500,
                      [&] {
                        comicShown = comicShown || TopActor() == "Comics";
                        return TopActor() == "bonusDrawer";
                      }),
            0)
      << "on top: " << TopActor();
  EXPECT_FALSE(comicShown);
  Plumo::Map* map = WaitForMap();
  ASSERT_NE(map, nullptr);

  // The map's first tutorial: the greeting, the stars, and the rectangle over level 1.
  ASSERT_TRUE(WaitForStep("MAP_FIRST_HELLO"));
  EXPECT_TRUE(MapPeek::ButtonsDisabled(*map, true));
  h->step(60);
  SaveReview("03_map_hello");
  ClickTutorialOk();
  ASSERT_TRUE(WaitForStep("MAP_FIRST_THIS_IS_YOUR_STARS"));
  h->step(20);
  SaveReview("03_map_stars");
  ClickTutorialOk();
  ASSERT_TRUE(WaitForStep("MAP_FIRST_CLICK_HERE_TO_START_PLAYING", 1000));
  h->step(30);
  SaveReview("03_map_click_here");
  // The level's clients follow from here.
  Plumo::GetGlobalRand().SRand(kSeed);
  ClickStepRect(MapPeek::PointRect(*map, 0));
  std::set<std::string> tops;
  ASSERT_GE(StepUntil(3000,
                      [&] {
                        tops.insert(TopActor());
                        if (TopActor() == "LoadThread" && tops.size() == 2)
                          SaveReview("03_loading");
                        return TopActor() == "Statistic";
                      }),
            0)
      << "on top: " << TopActor();
  EXPECT_EQ(tops.count("LoadThread"), 1u);
  ASSERT_TRUE(WaitForLevel());
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 1);
  TGame* level = games->GetGameWidget()->GetLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(stage().GetActors()[stage().GetActors().size() - 2].GetName(), L"Game");

  // 4. The goals page's first-time tutorial: its greeting, a zone's window opened by pointing
  // into the step's rectangle and closed by leaving it, and the best score.
  Plumo::Statistic* intro = level->resultScreen;
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(WaitForStep("STATISTIC_FIRST_TUTORIAL_INTRO", 3000));
  h->step(30);
  SaveReview("04_goals_tutorial");
  ClickTutorialOk();
  ASSERT_TRUE(WaitForStep("STATISTIC_FIRST_TUTORIAL_MOUSE_OVER"));
  h->step(30);
  SaveReview("04_goals_point_here");
  {
    const auto& r = lesson().GetCurrentStep()->clickingRect;
    h->mouseMove(r.x + r.width / 2, r.y + r.height / 2);
  }
  ASSERT_GE(StepUntil(400, [&] { return intro->mHoverZone != -1; }), 0);
  ASSERT_TRUE(WaitForStep("STATISTIC_FIRST_TUTORIAL_MOVE_OUT"));
  h->step(40);
  SaveReview("04_goals_zone_window");
  {
    const auto& r = lesson().GetCurrentStep()->clickingRect;
    h->mouseMove(r.x + r.width + 40, r.y + r.height + 40);
  }
  ASSERT_TRUE(WaitForStep("STATISTIC_FIRST_TUTORIAL_BEST_SCORE"));
  EXPECT_EQ(intro->mHoverZone, -1);
  h->step(20);
  SaveReview("04_goals_best_score");
  ClickTutorialOk();
  EXPECT_TRUE(lesson().IsDone("STATISTIC_FIRST_TUTORIAL"));
  ASSERT_GE(StepUntil(400, [] { return !lesson().GetDrawer()->mVisible || !TutorialSettled(); }),
            0);
  h->step(60);
  SaveReview("04_goals_page");
  ClickAt(WidgetRect(*intro->mOkButton));
  ASSERT_TRUE(StepUntilTop("Game", 1000)) << "on top: " << TopActor();

  // The level's first tutorial window: its skip box ticked; the skip takes effect as the
  // tutorial moves on with the first client.
  ASSERT_TRUE(WaitForStep("GAME_FIRST_TUTORIAL_WAIT_CUSTOMER", 3000));
  gameSystem::tutorialDrawer* drawer = lesson().GetDrawer();
  h->step(20);
  ClickAt(drawer->SkipBoxRect());
  EXPECT_TRUE(drawer->skipChecked);
  h->step(2);
  SaveReview("04_level_tutorial_skip");
  if (drawer->okButton != nullptr && drawer->okButton->mVisible)
    ClickAt(WidgetRect(*drawer->okButton));
  ASSERT_GE(StepUntil(3000, [] { return lesson().isSkipped; }), 0)
      << "at " << lesson().GetCurrentStepName();

  // The gold driver plays the level.
  FramesOf(kPlayUpdatesPerFrame);
  const GoldPlay play = PlayForGold(*level, "04_level_", kFourthLevelUpdates);
  ASSERT_FALSE(play.stuck);
  ASSERT_GE(play.updates, 0) << "the level was not won; served " << play.showered.size();
  FramesOf(kMenuUpdatesPerFrame);

  // 5. The result board: gold, its items, five stars, the figures of the record and counters.
  ASSERT_TRUE(StepUntilTop("Statistic", 3000));
  Plumo::Statistic* result = level->resultScreen;
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->mResult, 'G');
  EXPECT_EQ(level->stateLetter, 'G');
  h->step(120);
  SaveReview("05_result_counting");
  ASSERT_GE(StepUntil(3000,
                      [&] {
                        return result->mStarFades.size() == 5u && !result->mTotalCounting &&
                               result->mTotalShown == result->mTotal;
                      }),
            0)
      << result->mStarFades.size() << " stars";
  h->step(100);
  SaveReview("05_result_at_rest");
  int starItems = 0;
  for (const auto& item : result->mElements) starItems += item->star ? 1 : 0;
  EXPECT_EQ(starItems, 5);
  EXPECT_EQ(level->stars, 5);
  const gameSystem::levelsSystem::LevelRecord* record = level->GetRecord();
  ASSERT_NE(record, nullptr);
  const std::int32_t timeBonus = record->goldTime / 100 - level->elapsed / 100;
  EXPECT_EQ(result->mLevelPart, record->levelScore);
  EXPECT_EQ(result->mSmilesPart, level->smiles * record->smileScore);
  EXPECT_EQ(result->mTrophyPart, record->levelScore + record->goldScore);
  EXPECT_EQ(result->mTimeBonusPart, timeBonus * record->scorePerSecond);
  EXPECT_EQ(result->mTotal, level->levelScore);
  const std::int32_t elapsed = level->elapsed;
  const std::int32_t score = level->levelScore;
  const std::int32_t smiles = level->smiles;
  ClickAt(WidgetRect(*result->mOkButton));
  ASSERT_GE(StepUntil(3000, [&] { return games->GetGameWidget() == nullptr; }), 0);
  level = nullptr;

  // The map counts the stars and awards the fan when the count reaches its price; the tutorial
  // skipped, the fan's window shows, and the count goes on to the five won.
  map = WaitForMap();
  ASSERT_NE(map, nullptr) << "on top: " << TopActor();
  ASSERT_GE(StepUntil(1500, [&] { return MapPeek::AwardState(*map) >= 1; }), 0)
      << "stars shown " << MapPeek::StarsShown(*map);
  const gameSystem::bonusSystem::BonusRecord* fan =
      gameSystem::bonusSystem::Instance().FindByUid(kFanUid);
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(MapPeek::StarsShown(*map), fan->starsCost);
  h->step(40);
  SaveReview("05_map_award");
  ASSERT_GE(StepUntil(3000, [&] { return MapPeek::AwardState(*map) >= 9; }), 0);
  EXPECT_NE(lesson().GetCurrentStepGroup(), "MAP_SECOND_TUTORIAL");
  EXPECT_GE(StepUntil(1500, [&] { return MapPeek::StarsShown(*map) == 5; }), 0)
      << "stars shown " << MapPeek::StarsShown(*map);
  h->step(30);
  SaveReview("05_map_owned_fan");

  // 6. Back to the menu, and out.
  MapToMainMenu(*map, "06_map");
  if (HasFatalFailure()) return;
  ExitThroughTheMenu("06");
  if (HasFatalFailure()) return;

  // 7. The files, as a fresh profile reads them.
  {
    GamePlay::Profile fresh(Plumo::GetAppDataFolder());
    fresh.LoadUsersList();
    ASSERT_TRUE(fresh.LoadUser(L"Ann"));
    EXPECT_EQ(fresh.GetInteger(L"Level", -1), 2);
    EXPECT_EQ(fresh.GetInteger(L"WinMode_1_01", -1), 'G');
    EXPECT_EQ(fresh.GetInteger(L"Time_1_01", -1), elapsed);
    EXPECT_EQ(fresh.GetInteger(L"ServedBran_1_01", -1), score);
    EXPECT_EQ(fresh.GetInteger(L"SmilesNum_1_01", -1), smiles);
    EXPECT_EQ(fresh.GetInteger(L"ServedStars_1_01", -1), 5);
    EXPECT_EQ(fresh.GetInteger(L"Stars_1_01", -1), 5);
    EXPECT_TRUE(fresh.GetBool(L"STATISTIC_FIRST_TUTORIAL", false));
    EXPECT_TRUE(fresh.GetBool(L"isSkipped", false));
    EXPECT_EQ(fresh.GetInteger(L"Bonus_00", -1), 1);
    EXPECT_EQ(fresh.GetInteger(L"Stage_1_floor", -1), 0);
    EXPECT_EQ(fresh.GetInteger(L"Stage_1_walls", -1), 0);
    Plumo::PlumoProperties settings;
    Plumo::PlumoPropertiesParser parser(&settings);
    ASSERT_TRUE(parser.ParsePropertiesFile(Plumo::StringToWString(folder + "/settings_reg.xml")));
    EXPECT_EQ(settings.GetString(L"Last_User", L""), L"Ann");

    // 8. Ann's profile as the game manager leaves it after gold levels 1 to 8: each level's
    // records ("Time_02"), the values committed at its end ("Time_2_02") with the running
    // totals of score and stars, and the trophies their stars bought owned.
    fresh.SetInteger(L"Level", 9);
    for (std::int32_t n = 2; n <= 8; ++n) {
      const std::wstring at = std::to_wstring(n) + L"_";
      const std::pair<std::wstring, std::int32_t> values[] = {
          {L"Time_", elapsed},          {L"ServedBran_", score},      {L"ServedStars_", 5},
          {L"SmilesNum_", smiles},      {L"Brand_", score},           {L"Stars_", 5},
          {L"Time_" + at, elapsed},     {L"ServedBran_" + at, score}, {L"ServedStars_" + at, 5},
          {L"SmilesNum_" + at, smiles}, {L"Brand_" + at, score * n},  {L"Stars_" + at, 5 * n},
          {L"WinMode_" + at, 'G'},      {L"Money_" + at, 160}};
      for (const auto& [prefix, value] : values)
        fresh.SetInteger(Plumo::MapProgress::LevelKey(prefix.c_str(), n), value);
    }
    for (const auto& bonus : gameSystem::bonusSystem::Instance().GetBonuses())
      if (!bonus.additional && bonus.starsCost >= 0 && bonus.starsCost <= 40)
        fresh.SetInteger(Plumo::MapProgress::LevelKey(L"Bonus_", bonus.uid), 1);
    ASSERT_TRUE(fresh.SaveUser());
  }

  // The second start on the same folder: Play goes straight to the game, comic 9 first.
  Start(true);
  StartUpToTheMenu();
  if (HasFatalFailure()) return;
  menu = Menu();
  ASSERT_NE(menu, nullptr);
  h->step(300);
  SaveReview("08_main_menu");
  EXPECT_EQ(GamePlay::Profile::Instance().GetUserName(), L"Ann");
  ClickAt(WidgetRect(*menu->mPlayButton));
  bool chooser = false;
  Plumo::Comics* comics = nullptr;
  ASSERT_GE(StepUntil(1500,
                      [&] {
                        chooser = chooser || TopActor() == "AccountsStart";
                        comics = Plumo::TInstances::Instance().GetComics();
                        return comics != nullptr;
                      }),
            0)
      << "on top: " << TopActor();
  EXPECT_FALSE(chooser);
  EXPECT_EQ(comics->GetLevel(), 9);
  const std::size_t sceneCount = static_cast<std::size_t>(comics->mSceneCount);
  std::set<int> reviewed;
  ASSERT_GE(StepUntil(9000,
                      [&] {
                        comics = Plumo::TInstances::Instance().GetComics();
                        if (comics == nullptr) return true;
                        const Plumo::ComicsScene& scene =
                            comics->mScenes[static_cast<std::size_t>(comics->mCurrentScene)];
                        const bool shown = !scene.mTexts.empty() && scene.mTexts[0].mEnded;
                        const bool halfWay =
                            scene.mTexts.empty() && comics->mSceneTime >= scene.mEndTime / 2;
                        if (!comics->mFading && (shown || halfWay) &&
                            reviewed.insert(comics->mCurrentScene).second)
                          SaveReview("08_comic_scene_" + std::to_string(comics->mCurrentScene + 1));
                        if (comics->mWaitingForClick && comics->mBlinkAlpha > 100) Key(kSdlSpace);
                        return false;
                      }),
            0);
  EXPECT_EQ(reviewed.size(), sceneCount);
  map = WaitForMap();
  ASSERT_NE(map, nullptr) << "on top: " << TopActor();
  // Closed once: it does not come back over the map.
  const auto comicShownAgain = [] {
    for (const GameTheater::StageActor& actor : stage().GetActors())
      if (actor.GetName() == L"Comics") return true;
    return Plumo::TInstances::Instance().GetComics() != nullptr;
  };
  EXPECT_EQ(GamePlay::Profile::Instance().ReadSavedIntegers(L"Ann").at(L"Comics_9"), 1);
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetStageOfLevel(9), 2);
  EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(), 9);
  EXPECT_LT(StepUntil(100, comicShownAgain), 0);
  SaveReview("08_map_stage_two");
  MapToMainMenu(*map, "08_map");
  if (HasFatalFailure()) return;
  ExitThroughTheMenu("08");

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  RecordProperty("wall_seconds", std::to_string(seconds.count()));
  std::printf("whole game: %.1f s of wall time\n", seconds.count());
}

}  // namespace
}  // namespace playthrough

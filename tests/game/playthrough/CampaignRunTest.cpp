// The classic campaign played by a player in the game application on the assembled data tree:
// all 64 levels started from the map's Play button (earlier ones again from their points), each
// ended by a scripted result through the level's own win and scoring, and from there on only the
// real code reached by clicks: the result screen's buttons, the game manager, the comics' Skip
// button and the map. Gold, silver and no trophy are mixed with a retry from the result screen,
// a better and two worse replays; the program is left and started again part-way. After every
// level the saved records, the map's star total, points, information window and awards, the
// comics and, when survival and relax open, the main menu's mode buttons are checked against the
// player's best results. Then a survival level lost twice and two relax levels, one left through
// the pause menu. Pictures go to build/review/campaign/.
#include <gtest/gtest.h>

#include "tests/game/playthrough/CampaignRunFixture.h"

namespace playthrough {
namespace campaign {
namespace {

TEST_F(CampaignRunTest, AllSixtyFourLevelsWithReplaysAndARestartThenSurvivalAndRelax) {
  const auto started = std::chrono::steady_clock::now();
  Start(false);
  if (!h->hasDisplay()) GTEST_SKIP() << "no display";
  UpToTheMenu();
  if (HasFatalFailure()) return;

  // Ann, whose level tutorials are skipped.
  profile().AddUser(kUser);
  profile().CreateUser(kUser);
  profile().SetBool(L"isSkipped", true);
  lesson().LoadState();
  ASSERT_TRUE(profile().SaveUser());
  ExpectModeButtons(false, false, "the first start");
  Plumo::Map* map = PressMenuButton(Menu()->mPlayButton);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(MapPeek::StarsShown(*map), 0);

  // One level (or replay) from the settled map to the next settled map, and the checks there.
  const auto turn = [&](std::int32_t number, const std::vector<Aim>& aims, bool replay,
                        const std::vector<std::int32_t>& hover) {
    const std::int32_t starsBefore = StarTotal();
    Plumo::Widget* play = replay ? nullptr : MapPeek::Play(*map);
    if (replay) ScrollToPoint(*map, number);
    const Plumo::Rect point = MapPeek::PointRect(*map, number - 1);
    // The next stage's comic after a stage's last level; after the last level the end comic.
    const std::int32_t comic = !replay && number % kLevelsPerStage == 0 ? number + 1 : 0;
    const Result played = PlayClassic(map, play, point, number, aims, comic);
    if (played.letter == 0 || map == nullptr) return false;
    if (number == kLastLevel) {
      h->step(30);
      SaveReview("game_completed");
    }
    EXPECT_EQ(Plumo::Levels_Manager::Instance().GetLevel(),
              static_cast<int>(mBest.size()) + (replay ? 1 : 2));
    if (!replay && aims.size() > 1) {
      // The first end kept the level in order; those after it, from the result screen's Replay
      // button, are replays of it.
      Keep(number, mFirstEnd, false);
      Keep(number, played, true);
    } else {
      Keep(number, played, replay);
    }
    mReplayedSince = replay;
    const std::int32_t awarded = SettleMap(*map);
    CheckProgress(*map,
                  (replay ? "after the replay of level " : "after level ") + std::to_string(number),
                  hover, awarded, starsBefore);
    if (!replay && (number == 9 || number == 17 || number == kLastLevel)) {
      h->step(60);
      SaveReview("map_after_level_" + std::to_string(number));
    }
    return !HasFatalFailure();
  };

  bool survivalOpen = false, relaxOpen = false;
  for (std::int32_t number = 1; number <= kLastLevel; ++number) {
    std::vector<Aim> aims = {AimFor(number)};
    // No trophy, then again from the result screen's Replay button for gold.
    if (number == 12) aims = {{'N'}, {'G'}};
    ASSERT_TRUE(turn(number, aims, false, {number})) << "level " << number;
    if (number == kLastLevel) break;

    // Replays from the points: silver made gold; gold again faster but with fewer smiles and
    // so a lower score (the time goes down, the score and smiles stand); no trophy after gold.
    if (number == 3) {
      const Result before = mBest.at(2);
      ASSERT_TRUE(turn(2, {{'G'}}, true, {2, 3}));
      EXPECT_EQ(mBest.at(2).stars, before.stars + 1);
    }
    if (number == 5) {
      const Result before = mBest.at(4);
      ASSERT_TRUE(turn(4, {{'G', true}}, true, {4}));
      EXPECT_EQ(mBest.at(4).score, before.score) << "the replay was meant to score lower";
      EXPECT_LT(mBest.at(4).elapsed, before.elapsed);
      EXPECT_EQ(mBest.at(4).smiles, before.smiles);
    }
    if (number == 10) {
      const Result before = mBest.at(10);
      ASSERT_TRUE(turn(10, {{'N'}}, true, {10}));
      EXPECT_EQ(mBest.at(10).score, before.score);
      EXPECT_EQ(mBest.at(10).elapsed, before.elapsed);
    }

    // Survival and Relax on the main menu as soon as their bonuses are owned; the program left
    // and started again part-way.
    const bool survivalNow = Owns(kSurvivalBonus), relaxNow = Owns(kRelaxBonus);
    const bool restart = number == kRestartAfter;
    if (survivalNow == survivalOpen && relaxNow == relaxOpen && !restart) continue;
    survivalOpen = survivalNow;
    relaxOpen = relaxNow;
    MapToMenu(*map);
    if (HasFatalFailure()) return;
    const std::string after = "after level " + std::to_string(number);
    ExpectModeButtons(survivalOpen, relaxOpen, after);
    SaveReview("menu_after_level_" + std::to_string(number));
    if (restart) {
      // Ann and her progress come back; comic 33, seen before leaving, does not show again.
      ExitProgram();
      if (HasFatalFailure()) return;
      Start(true);
      UpToTheMenu();
      if (HasFatalFailure()) return;
      EXPECT_EQ(profile().GetUserName(), kUser);
      ExpectModeButtons(survivalOpen, relaxOpen, "the second start");
    }
    map = PressMenuButton(Menu()->mPlayButton);
    ASSERT_NE(map, nullptr);
    CheckProgress(*map, "back on the map " + after, {number}, -1, StarTotal());
  }

  // The end comic led to the map of the completed game.
  EXPECT_EQ(profile().GetInteger(L"GameComplete", -1), 1);
  EXPECT_EQ(profile().ReadSavedIntegers(kUser).count(L"GameComplete"), 1u);
  for (std::int32_t comic = 9; comic <= kLastLevel + 1; comic += kLevelsPerStage) {
    EXPECT_EQ(mComicsSeen[comic], 1) << "comic " << comic;
    EXPECT_EQ(profile().GetInteger(L"Comics_" + std::to_wstring(comic), 0), 1) << comic;
  }
  EXPECT_EQ(mComicsSeen.size(), 8u);

  // Survival and Relax, owned by now (and given here only when their award failed above).
  for (const std::int32_t uid : {kSurvivalBonus, kRelaxBonus}) {
    if (Owns(uid)) continue;
    ADD_FAILURE() << "bonus " << uid << " was not awarded; owned here to go on";
    profile().SetInteger(Record(L"Bonus_", uid), 1);
  }
  MapToMenu(*map);
  if (HasFatalFailure()) return;
  ExpectModeButtons(true, true, "the completed game");
  SaveReview("menu_completed_game");

  // Survival stage 1 lost twice: left by the lost page's Replay button, then by its way to
  // the map; the longer time stays.
  map = PressMenuButton(Menu()->mSurvivalButton);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(Plumo::Levels_Manager::Instance().IsSurvival());
  TGame* level = OpenLevel(MapPeek::Play(*map), {}, false);
  ASSERT_NE(level, nullptr);
  const auto loseSurvival = [&](TGame& run, std::int32_t time) {
    run.elapsed = time;
    run.angryClients = run.angryLimit - 1;
    // The last client the level may lose leaves angry: the level's own loss.
    run.LoseSmiles(1);
    return StepUntil(3000, [&] {
             return TopActor() == "Statistic" && run.resultScreen != nullptr &&
                    run.resultScreen->mResult == 'l';
           }) >= 0;
  };
  const std::wstring survivalKey = L"survivalLevelTime_1";
  ASSERT_TRUE(loseSurvival(*level, kSurvivalLong));
  h->step(100);
  SaveReview("survival_lost");
  EXPECT_EQ(profile().GetInteger(survivalKey, -1), kSurvivalLong);
  PressResultButton(*level, true);
  TGame* lost = level;
  ASSERT_GE(StepUntil(4000,
                      [&] {
                        level = CurrentLevel();
                        return level != nullptr && level != lost && TopActor() == "Game" &&
                               !level->stopped;
                      }),
            0)
      << "the survival level does not start again; on top: " << TopActor();
  ASSERT_TRUE(loseSurvival(*level, kSurvivalShort));
  PressResultButton(*level, false);
  map = ToTheMap(0, "");
  ASSERT_NE(map, nullptr);
  SettleMap(*map);
  EXPECT_EQ(profile().GetInteger(survivalKey, -1), kSurvivalLong);
  EXPECT_EQ(profile().ReadSavedIntegers(kUser)[survivalKey], kSurvivalLong);

  // Relax stage 1 completed, then left through the pause menu: each time the total grows by
  // the money earned above the level's start money.
  MapToMenu(*map);
  if (HasFatalFailure()) return;
  map = PressMenuButton(Menu()->mRelaxButton);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(Plumo::Levels_Manager::Instance().IsRelax());
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", 0), 0);
  level = OpenLevel(MapPeek::Play(*map), {}, false);
  ASSERT_NE(level, nullptr);
  const std::int32_t startMoney = level->GetRecord()->startMoney;
  EXPECT_EQ(level->money, startMoney);
  ASSERT_EQ(EndLevel(*level, 6789, 3, startMoney + kRelaxEarnedCompleted).letter, 'U');
  PressResultButton(*level, true);
  map = ToTheMap(0, "");
  ASSERT_NE(map, nullptr);
  SettleMap(*map);
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", -1), kRelaxEarnedCompleted);
  EXPECT_EQ(MapState::RelaxMoney(*map), kRelaxEarnedCompleted);
  SaveReview("relax_map");

  level = OpenLevel(MapPeek::Play(*map), {}, false);
  ASSERT_NE(level, nullptr);
  level->money = startMoney + kRelaxEarnedLeft;
  Plumo::ButtonWidget* pauseButton = games->GetGameWidget()->GetMenuButton();
  ASSERT_NE(pauseButton, nullptr);
  ASSERT_TRUE(ClickWhenStill(*pauseButton));
  ASSERT_TRUE(StepUntilTop("PauseMenu", 400)) << "on top: " << TopActor();
  auto* pause = dynamic_cast<Plumo::PauseMenu*>(stage().GetActors().back().GetWidget());
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(ClickWhenStill(*pause->mExitButton));
  ASSERT_TRUE(StepUntilTop("PauseMenu_Sure", 400)) << "on top: " << TopActor();
  auto* sure = dynamic_cast<Plumo::TPauseMenu_sure*>(stage().GetActors().back().GetWidget());
  ASSERT_NE(sure, nullptr);
  ASSERT_TRUE(ClickWhenStill(*sure->mYesButton));
  map = ToTheMap(0, "");
  ASSERT_NE(map, nullptr);
  SettleMap(*map);
  const std::int32_t relaxTotal = kRelaxEarnedCompleted + kRelaxEarnedLeft;
  EXPECT_EQ(profile().GetInteger(L"relaxTotalMoney", -1), relaxTotal);
  EXPECT_EQ(profile().ReadSavedIntegers(kUser)[L"relaxTotalMoney"], relaxTotal);
  EXPECT_EQ(MapState::RelaxMoney(*map), relaxTotal);

  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
  RecordProperty("wall_seconds", std::to_string(seconds.count()));
  std::printf("campaign: %.1f s of wall time\n", seconds.count());
}

}  // namespace
}  // namespace campaign
}  // namespace playthrough

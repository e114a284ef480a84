// The player of the campaign run: starts and restarts the game application, goes between the
// menu, the comics and the map, opens levels from the map, ends them by a scripted result
// through the level's own end, answers the result page, and checks the map, the records and the
// main menu against the best results kept.
#pragma once

#include "tests/game/playthrough/CampaignSupport.h"

namespace playthrough {
namespace campaign {

class CampaignRunTest : public PlaythroughTest {
 protected:
  // The harness is made by Start; the base's start-up is not used.
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "minutes of drawing, many times longer under the sanitizers; the game "
                      "manager's, the map's and the result screen's unit tests cover the logic";
    mReviewFolder = "campaign";
  }
  void TearDown() override {
    h.reset();
    Plumo::Levels_Manager::ResetForTests();
    stage().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }

  void Start(bool keepUserFolder) {
    StartGameSized(keepUserFolder, kUpdatesPerFrame);
    h->setDisplayRate(testsupport::kBatchingDisplayRate);
  }

  // The logos skipped with a key, the title and the main menu with its buttons in place; music
  // and voices muted.
  void UpToTheMenu() {
    ASSERT_TRUE(h->initResult());
    for (int n = 0; n < 40 && TopActor() == "DevPubLogo"; ++n) {
      h->keyDown(kSdlSpace);
      h->keyUp(kSdlSpace);
      h->step(20);
    }
    ASSERT_TRUE(StepUntilTop("TitleScreen", 200)) << "on top: " << TopActor();
    ASSERT_TRUE(h->finishLoading());
    ASSERT_TRUE(StepUntilTop("MainMenu", 800)) << "on top: " << TopActor();
    MuteMusicAndVoices();
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(WaitUntilStill(*Menu()->mPlayButton)) << "the menu does not come in";
  }

  GameScreens::MainMenu* Menu() {
    Plumo::TMainMenu_Parent* host = (*h)->GetMainMenu();
    return host != nullptr ? host->GetMainMenu() : nullptr;
  }

  // Survival and Relax as the menu draws them: open, or with their lock.
  void ExpectModeButtons(bool survival, bool relax, const std::string& when) {
    GameScreens::MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    const auto looks = [](const Plumo::ButtonWidget* button,
                          const std::vector<GameScreens::MenuImageRef>& images, bool open) {
      return button != nullptr && images.size() > 2 &&
             button->mButtonImage == images[open ? 0 : 2].Get();
    };
    EXPECT_TRUE(looks(menu->mSurvivalButton, menu->mSurvivalImages, survival))
        << when << ": Survival should be " << (survival ? "open" : "locked");
    EXPECT_TRUE(looks(menu->mRelaxButton, menu->mRelaxImages, relax))
        << when << ": Relax should be " << (relax ? "open" : "locked");
  }

  // The widget shows and is what the pointer would hit at its middle.
  bool Clickable(Plumo::Widget& widget) {
    const Plumo::Rect r = WidgetRect(widget);
    int x = 0, y = 0;
    return widget.mVisible && (*h)->GetWidgetManager()->HitTest(
                                  r.x + r.width / 2, r.y + r.height / 2, &x, &y) == &widget;
  }

  // Steps until the widget shows, has stopped moving with its panel and takes the pointer (a
  // screen fading in covers it until then).
  bool WaitUntilStill(Plumo::Widget& widget, int limit = 2000) {
    Plumo::Rect last(-1, -1, 0, 0);
    return StepUntil(limit, [&] {
             const Plumo::Rect now = WidgetRect(widget);
             const bool still = now.x == last.x && now.y == last.y && now.width == last.width &&
                                now.height == last.height;
             last = now;
             return still && Clickable(widget);
           }) >= 0;
  }

  bool ClickWhenStill(Plumo::Widget& button) {
    if (!WaitUntilStill(button)) return false;
    ClickAt(WidgetRect(button));
    return true;
  }

  // The menu's button clicked; the game manager's first screens up to the settled map.
  Plumo::Map* PressMenuButton(Plumo::ButtonWidget* button) {
    if (button == nullptr || !ClickWhenStill(*button)) {
      ADD_FAILURE() << "the menu's button does not take the click";
      return nullptr;
    }
    Plumo::Map* map = ToTheMap(0, "");
    if (map != nullptr) {
      EXPECT_EQ(SettleMap(*map), -1);
    }
    return map;
  }

  // From a level's end (or the menu) to the map: a comic shown on the way is counted and left
  // with its Skip button; `comic` is the one expected (0: none).
  Plumo::Map* ToTheMap(std::int32_t comic, const std::string& comicReview) {
    Plumo::Comics* seen = nullptr;
    std::int32_t shown = 0;
    int count = 0;
    int watched = 0;
    const int steps = StepUntil(4000, [&] {
      Plumo::Comics* comics = Plumo::TInstances::Instance().GetComics();
      if (comics != nullptr && !comics->mClosing) {
        if (comics != seen) {
          seen = comics;
          shown = comics->GetLevel();
          ++mComicsSeen[shown];
          ++count;
          watched = 0;
        }
        // A moment of its first scene, then Skip.
        if (++watched > 20 && comics->mSkipButton != nullptr && Clickable(*comics->mSkipButton)) {
          if (!comicReview.empty()) SaveReview(comicReview);
          ClickAt(WidgetRect(*comics->mSkipButton));
        }
        return false;
      }
      return TopActor() == "bonusDrawer";
    });
    if (steps < 0) {
      ADD_FAILURE() << "no map; on top: " << TopActor();
      return nullptr;
    }
    EXPECT_EQ(shown, comic) << "the comic shown on the way to the map";
    EXPECT_LE(count, 1);
    games = stage().GetGameManager();
    return games != nullptr ? games->GetMapScreen() : nullptr;
  }

  // The counters at their end and any award over, the view back from the award room: the uid
  // of the bonus this visit awarded, -1 none.
  std::int32_t SettleMap(Plumo::Map& map) {
    const bool classic = Plumo::Levels_Manager::Instance().IsClassic();
    std::int32_t awarded = -1;
    const int steps = StepUntil(6000, [&] {
      if (MapPeek::AwardState(map) >= 1 && awarded == -1) {
        const std::vector<Plumo::Map::BonusIcon*> icons = map.GetBonusIcons();
        const std::int32_t i = MapState::AwardedIcon(map);
        if (i >= 0 && i < static_cast<std::int32_t>(icons.size()))
          awarded = icons[static_cast<std::size_t>(i)]->mUid;
      }
      // Only the classic map counts stars.
      return (!classic || !MapState::Counting(map)) && !MapState::RelaxCounting(map) &&
             !map.mNewBonusExpected &&
             (MapPeek::AwardState(map) == 0 || MapPeek::AwardState(map) >= 10) &&
             MapPeek::ButtonsDisabled(map, false);
    });
    EXPECT_GE(steps, 0) << "the map does not settle: award state " << MapPeek::AwardState(map)
                        << ", stars shown " << MapPeek::StarsShown(map);
    if (MapPeek::InAwardRoom(map)) {
      if (!mAwardReviewed) {
        h->step(30);
        SaveReview("award_room_bonus_" + std::to_string(awarded));
        mAwardReviewed = true;
      }
      EXPECT_TRUE(ClickWhenStill(*MapPeek::Back(map)));
      EXPECT_GE(StepUntil(1000, [&] { return !MapPeek::AwayFromMap(map); }), 0);
    }
    return awarded;
  }

  TGame* CurrentLevel() {
    games = stage().GetGameManager();
    Plumo::TGameWidget* widget = games != nullptr ? games->GetGameWidget() : nullptr;
    return widget != nullptr ? widget->GetLevel() : nullptr;
  }

  // A level opened from the map by a click on its Play button (null: on the level's point):
  // the loading screen, the goals page closed with its button, the interior offer answered.
  TGame* OpenLevel(Plumo::Widget* play, const Plumo::Rect& point, bool classic) {
    Plumo::GetGlobalRand().SRand(kSeed);
    if (play == nullptr) {
      ClickAt(point);
    } else if (!ClickWhenStill(*play)) {
      ADD_FAILURE() << "the map's Play button does not take the click";
      return nullptr;
    }
    // The level's pictures load on a thread in real time: waited for without drawing.
    if (!StepUntilTop("LoadThread", 400) || !h->finishLoading(30000)) {
      ADD_FAILURE() << "the level does not load; on top: " << TopActor();
      return nullptr;
    }
    TGame* level = nullptr;
    if (StepUntil(4000, [&] { return (level = CurrentLevel()) != nullptr; }) < 0) {
      ADD_FAILURE() << "no level; on top: " << TopActor();
      return nullptr;
    }
    if (classic && !CloseGoalsPage(*level)) return nullptr;
    return Running(*level) ? level : nullptr;
  }

  // A classic level's goals page, closed with its button.
  bool CloseGoalsPage(TGame& level) {
    if (StepUntil(3000,
                  [&] {
                    return TopActor() == "Statistic" && level.resultScreen != nullptr &&
                           level.resultScreen->mOkButton != nullptr;
                  }) < 0 ||
        !ClickWhenStill(*level.resultScreen->mOkButton)) {
      ADD_FAILURE() << "no goals page; on top: " << TopActor();
      return false;
    }
    return true;
  }

  // The level on top, the interior offer answered, its start banner over: it runs.
  bool Running(TGame& level) {
    if (!StepUntilTop("Game", 1000)) {
      ADD_FAILURE() << "the level does not open; on top: " << TopActor();
      return false;
    }
    bool chosen = false;
    if (StepUntil(3000, [&] {
          if (level.interiorOfferShown && !chosen) chosen = ChooseInterior();
          return !level.startBannerActive && !level.stopped;
        }) < 0) {
      ADD_FAILURE() << "the level does not run; letter " << level.stateLetter;
      return false;
    }
    return true;
  }

  // The interior offer's first tab, then its first look: true once a look was clicked.
  bool ChooseInterior() {
    Plumo::WidgetManager* manager = (*h)->GetWidgetManager();
    const auto it = manager->mDialogMap.find(Plumo::Inter_upg_Window::kDialogId);
    if (it == manager->mDialogMap.end()) return false;
    auto* window = dynamic_cast<Plumo::Inter_upg_Window*>(it->second);
    if (window == nullptr) return false;
    const auto buttons = window->Buttons();
    for (const std::size_t look :
         {Plumo::Inter_upg_Window::kFloor1, Plumo::Inter_upg_Window::kWalls1}) {
      if (Clickable(*buttons[look])) {
        ClickAt(WidgetRect(*buttons[look]));
        return true;
      }
    }
    for (const std::size_t tab :
         {Plumo::Inter_upg_Window::kFloorTab, Plumo::Inter_upg_Window::kWallsTab}) {
      if (window->buttonShown[tab] && Clickable(*buttons[tab])) {
        ClickAt(WidgetRect(*buttons[tab]));
        break;
      }
    }
    return false;
  }

  // The scripted end of a running classic level: a time within the trophy's limit and a smile
  // count, both distinct per level, then the level's own win and scoring.
  Result EndClassicLevel(TGame& level, std::int32_t number, const Aim& aim) {
    const gameSystem::levelsSystem::LevelRecord* record = level.GetRecord();
    if (record == nullptr) {
      ADD_FAILURE() << "level " << number << " has no record";
      return {};
    }
    std::int32_t elapsed = 0;
    switch (aim.letter) {
      case 'G':
        elapsed = level.goldTime + kGrace - 100 * (1 + number % 5) - 9 * (number % 7);
        break;
      case 'S':
        elapsed =
            level.goldTime + kGrace + (level.silverTime - level.goldTime) / 2 + 9 * (number % 7);
        break;
      default:
        elapsed = level.silverTime + kGrace + 500 + 11 * number;
        break;
    }
    std::int32_t smiles = 1 + (number * 5) % std::max(1, record->smilesLimit);
    if (aim.fasterWithFewerSmiles) {
      elapsed -= 150;
      smiles = std::max(0, smiles - 3);
    }
    return EndLevel(level, elapsed, smiles, -1);
  }

  // The level's tasks counted done, its clock, smiles and (unless -1) money set as a player's
  // play would leave them; then its own win and the scoring that follows the win, and its
  // result screen on its next update.
  Result EndLevel(TGame& level, std::int32_t elapsed, std::int32_t smiles, std::int32_t money) {
    if (level.taskList != nullptr)
      for (const auto& task : level.taskList->tasks)
        if (!task->done) task->Count(task->target - task->counter);
    level.elapsed = elapsed;
    level.smiles = smiles;
    if (money >= 0) level.money = money;
    level.LevelWin();
    level.CalculateLevelScore();
    if (StepUntil(4000, [&] {
          const char l = level.stateLetter;
          return (l == 'G' || l == 'S' || l == 'N' || l == 'U') && TopActor() == "Statistic" &&
                 level.resultScreen != nullptr;
        }) < 0) {
      ADD_FAILURE() << "no result screen; letter " << level.stateLetter;
      return {};
    }
    return {level.elapsed, level.levelScore, level.stars, level.smiles, level.stateLetter};
  }

  // The result screen's OK button (or its second button), once it shows.
  void PressResultButton(TGame& level, bool ok) {
    Plumo::Statistic* result = level.resultScreen;
    ASSERT_NE(result, nullptr);
    Plumo::DialogButton* button = ok ? result->mOkButton : result->mReplayButton;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ClickWhenStill(*button))
        << "the result screen's " << (ok ? "OK" : "second") << " button does not show";
  }

  // Classic level `number` opened from the map (its Play button, or its point when `play` is
  // null) and ended with each aim in turn: every aim but the last left by the result screen's
  // Replay button, the last by its OK button. Returns the last result; `map` is the map after
  // the level and its comic.
  Result PlayClassic(Plumo::Map*& map, Plumo::Widget* play, const Plumo::Rect& point,
                     std::int32_t number, const std::vector<Aim>& aims, std::int32_t comic) {
    TGame* level = OpenLevel(play, point, true);
    if (level == nullptr) return {};
    EXPECT_EQ(Plumo::Levels_Manager::Instance().GetCurrentLevel(), number);
    Result result;
    for (std::size_t i = 0; i < aims.size(); ++i) {
      result = EndClassicLevel(*level, number, aims[i]);
      if (result.letter == 0) return {};
      if (i == 0) mFirstEnd = result;
      EXPECT_EQ(result.letter, aims[i].letter) << "level " << number;
      EXPECT_EQ(result.stars, StarsOf(aims[i].letter)) << "level " << number;
      EXPECT_EQ(level->resultScreen->mResult, result.letter);
      EXPECT_EQ(level->resultScreen->mLevelStars, result.stars);
      if (number == kLastLevel) {
        h->step(400);
        SaveReview("result_level_64");
      }
      const bool last = i + 1 == aims.size();
      PressResultButton(*level, last);
      if (HasFatalFailure()) return {};
      if (last) break;
      // Replay: the same level again from its goals page.
      TGame* old = level;
      if (StepUntil(4000, [&] {
            level = CurrentLevel();
            return level != nullptr && level != old;
          }) < 0) {
        ADD_FAILURE() << "level " << number << " does not start again";
        return {};
      }
      EXPECT_EQ(Plumo::Levels_Manager::Instance().GetCurrentLevel(), number);
      if (!CloseGoalsPage(*level) || !Running(*level)) return {};
    }
    map = ToTheMap(comic,
                   comic == 9 || comic == kLastLevel + 1 ? "comic_" + std::to_string(comic) : "");
    return result;
  }

  // The player's records after a level in order or a replay: each value keeps its best, the
  // most served, stars and smiles and the lowest time.
  void Keep(std::int32_t number, const Result& played, bool replay) {
    Result& best = mBest[number];
    if (!replay) {
      best = played;
      mInOrder[number] = played;
      return;
    }
    best.score = std::max(best.score, played.score);
    best.stars = std::max(best.stars, played.stars);
    best.elapsed = std::min(best.elapsed, played.elapsed);
    best.smiles = std::max(best.smiles, played.smiles);
  }

  std::int32_t StarTotal() const {
    std::int32_t total = 0;
    for (const auto& [number, best] : mBest) total += best.stars;
    return total;
  }

  std::int32_t ScoreTotal() const {
    std::int32_t total = 0;
    for (const auto& [number, best] : mBest) total += best.score;
    return total;
  }

  // The trophy a point shows for the kept time: 4 gold, 3 silver, 2 completed, 1 reached.
  static std::int32_t PointState(std::int32_t number, std::int32_t time) {
    if (time == -1) return 1;
    const auto& record =
        *gameSystem::levelsSystem::Instance().GetList(0).at(static_cast<std::size_t>(number - 1));
    const std::int32_t d = time - kGrace;
    return d <= record.goldTime ? 4 : d <= record.silverTime ? 3 : 2;
  }

  // Level n's own record, which stands until a player's score beats it.
  static std::int32_t OwnRecord(std::int32_t n) {
    const auto& record =
        *gameSystem::levelsSystem::Instance().GetList(0).at(static_cast<std::size_t>(n - 1));
    return (record.smilesLimit / 2) * record.smileScore + record.levelScore;
  }

  // What the player sees of the progress on the settled map: the saved records, the star
  // total, the points' trophies and records, the information window of the `hover` levels and
  // the bonuses owned; `awarded` is the bonus this visit awarded, `starsBefore` the total
  // before the level.
  void CheckProgress(Plumo::Map& map, const std::string& when,
                     const std::vector<std::int32_t>& hover, std::int32_t awarded,
                     std::int32_t starsBefore) {
    Findings found;
    GamePlay::Profile& p = profile();
    const std::int32_t reached = static_cast<std::int32_t>(mBest.size()) + 1;
    const std::int32_t total = StarTotal();
    found.Expect("Level", p.GetInteger(L"Level", -1), reached);

    // Each level's records, as the player's file holds them.
    const auto saved = p.ReadSavedIntegers(kUser);
    const auto savedValue = [&](const std::wstring& key) {
      const auto it = saved.find(key);
      return it == saved.end() ? -1 : it->second;
    };
    for (const auto& [number, best] : mBest) {
      const std::pair<const wchar_t*, std::int32_t> records[] = {
          {L"Time_", best.elapsed},     {L"ServedBran_", best.score}, {L"ServedStars_", best.stars},
          {L"SmilesNum_", best.smiles}, {L"Brand_", best.score},      {L"Stars_", best.stars}};
      for (const auto& [name, value] : records)
        found.ExpectOfLevel("record " + Narrow(name) + "NN", number,
                            savedValue(Record(name, number)), value);
    }
    // The level values committed at the first end of the last level in order (a replay
    // commits under keys of its own).
    const std::int32_t last = reached - 1;
    if (last >= 1 && !mReplayedSince) {
      const Result& first = mInOrder.at(last);
      const std::pair<const wchar_t*, std::int32_t> committed[] = {
          {L"Stars", total},
          {L"Brand", ScoreTotal()},
          {L"Time", first.elapsed},
          {L"ServedBran", first.score},
          {L"ServedStars", first.stars},
          {L"WinMode", static_cast<std::int32_t>(first.letter)}};
      for (const auto& [name, value] : committed)
        found.Expect(Narrow(Committed(name, last)), savedValue(Committed(name, last)), value);
    }

    // The star counter at rest.
    found.Expect("stars shown on the map", MapPeek::StarsShown(map), total);
    found.Expect("the map's star total", MapState::StarsTotal(map), total);

    // Each point's trophy and record (a single player holds every record).
    for (std::int32_t n = 1; n <= std::min(reached, kLastLevel); ++n) {
      const Plumo::MapStagePoint* point = map.GetStagePoint(n - 1);
      if (point == nullptr) {
        found.Add("no point for level " + std::to_string(n));
        continue;
      }
      const auto it = mBest.find(n);
      found.ExpectOfLevel("point trophy", n, point->mState,
                          it == mBest.end() ? 1 : PointState(n, it->second.elapsed));
      if (it != mBest.end())
        found.ExpectOfLevel("point record", n, point->mRecord,
                            std::max(it->second.score, OwnRecord(n)));
    }

    for (const std::int32_t n : hover) HoverPoint(map, n, found);

    // Bonuses bought with stars: owned from the total that reaches their cost, the one whose
    // cost was reached now awarded by this visit.
    std::int32_t due = -1;
    for (const auto& bonus : gameSystem::bonusSystem::Instance().GetBonuses()) {
      if (bonus.additional || bonus.starsCost < 0) continue;
      const std::wstring key = Record(L"Bonus_", bonus.uid);
      const bool owned = p.GetInteger(key, -1) == 1 && savedValue(key) == 1;
      if (owned != (bonus.starsCost <= total))
        found.Add("bonus " + std::to_string(bonus.uid) + " (" + std::to_string(bonus.starsCost) +
                  " stars) " + (owned ? "owned" : "not owned") + " at " + std::to_string(total) +
                  " stars");
      if (starsBefore < bonus.starsCost && bonus.starsCost <= total) due = bonus.uid;
    }
    found.Expect("the bonus the award room gave", awarded, due);
    found.Report(when);
  }

  // Where the pointer may rest on the map: on the screen and outside the side zones, which
  // scroll the map.
  static bool Reachable(int x, int y) {
    const bool inZone = (x < 100 || x >= kWidth - 100) && y >= 192 && y < 576;
    return x >= 10 && x < kWidth - 10 && y >= 10 && y < kHeight - 10 && !inZone;
  }

  // The map scrolled by the pointer resting in a side zone until level n's point can be
  // pointed at (or the map is at its end); the pointer then rests where no point is.
  void ScrollToPoint(Plumo::Map& map, std::int32_t n) {
    const auto middle = [&] {
      const Plumo::Rect r = MapPeek::PointRect(map, n - 1);
      return std::make_pair(r.x + r.width / 2, r.y + r.height / 2);
    };
    const auto inView = [&] {
      const auto [x, y] = middle();
      return Reachable(x, y) && x >= 150 && x < kWidth - 150;
    };
    if (inView()) return;
    h->mouseMove(middle().first >= kWidth / 2 ? kWidth - 40 : 40, kHeight / 2);
    float offset = MapPeek::OffsetX(map) + 1.0f;
    StepUntil(300, [&] {
      const bool moved = MapPeek::OffsetX(map) != offset;
      offset = MapPeek::OffsetX(map);
      return inView() || !moved;
    });
    h->mouseMove(kWidth / 2, kHeight - 68);
    h->step();
  }

  // The pointer over level n's point: the information window shows that level's own values.
  void HoverPoint(Plumo::Map& map, std::int32_t n, Findings& found) {
    ScrollToPoint(map, n);
    const Plumo::Rect r = MapPeek::PointRect(map, n - 1);
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    const std::string what = "level " + std::to_string(n) + "'s window ";
    if (!Reachable(x, y)) {
      found.Add(what + "not reached: the point is at (" + std::to_string(x) + ", " +
                std::to_string(y) + ")");
      return;
    }
    h->mouseMove(x, y);
    h->step();
    if (MapState::InfoKind(map) != 'P' || MapState::InfoLevel(map) != n) {
      found.Add(what + "does not open at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    } else {
      const Result& best = mBest.at(n);
      found.Expect(what + "time", MapState::InfoTime(map), best.elapsed);
      found.Expect(what + "served", MapState::InfoServed(map), best.score);
      found.Expect(what + "smiles", MapState::InfoSmiles(map), best.smiles);
      found.Expect(what + "record", MapState::InfoRecord(map), std::max(best.score, OwnRecord(n)));
    }
    h->mouseMove(kWidth / 2, kHeight - 68);
    h->step();
  }

  // The map's main-menu button; the menu with its buttons in place.
  void MapToMenu(Plumo::Map& map) {
    Plumo::ButtonWidget* button = MapPeek::MainMenu(map);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ClickWhenStill(*button));
    ASSERT_TRUE(StepUntilTop("MainMenu", 800)) << "on top: " << TopActor();
    EXPECT_EQ(stage().GetGameManager(), nullptr);
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(WaitUntilStill(*Menu()->mPlayButton)) << "the menu does not come in";
  }

  // Exit, the question, Yes: the loop ends, the settings and the profile are written.
  void ExitProgram() {
    GameScreens::MainMenu* menu = Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickWhenStill(*menu->mExitButton));
    ASSERT_TRUE(StepUntilTop("Sure", 200));
    auto* sure = dynamic_cast<Plumo::TMainMenu_sure*>(stage().GetActors().back().GetWidget());
    ASSERT_NE(sure, nullptr);
    ASSERT_TRUE(ClickWhenStill(*sure->mYesButton));
    for (int n = 0; n < 600 && !h->ended(); ++n) h->step();
    ASSERT_TRUE(h->ended());
    h.reset();
  }

  std::map<std::int32_t, Result> mBest;
  // Each level's result at its end in order, whose values it commits.
  std::map<std::int32_t, Result> mInOrder;
  // The first end of the level PlayClassic played last.
  Result mFirstEnd;
  std::map<std::int32_t, int> mComicsSeen;
  // A replay came after the last level in order.
  bool mReplayedSince = false;
  bool mAwardReviewed = false;
};

}  // namespace campaign
}  // namespace playthrough

// The result screen's drawing through a recording context: the page by letter and mode, zone
// outlines, the information text's box, the classic board's portraits, stars and items, and
// the time played on the small panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/GameManager.h"
#include "game/shell/Stage.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"
#include "platform/seams/Seams.h"
#include "tests/game/results/ResultFixture.h"
#include "tests/support/game/TaskTestSupport.h"

namespace {

using Plumo::Point;
using Plumo::Statistic;

// One recorded drawing call. The text is empty for rectangles and images, the image is null for
// text, boxes and rectangles, and the rectangle carries a real size only for "box" and "rect".
struct Call {
  std::string what;
  std::wstring text;
  Plumo::Rect at;
  // Read from the context's current colour at the moment of the call, so it shows what the screen
  // had set just before drawing.
  std::int32_t alpha = 0;
  Plumo::PlumoImage* image = nullptr;
};

// Graphics context that appends drawing calls to one list in the order they arrive. It overrides
// only the calls the tests look at, and the colour still comes from the base class. Tests clear
// the list before a draw, so counts and positions concern a single pass.
class RecordingContext : public Plumo::Graphics {
 public:
  std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t justification, bool draw,
                           std::int32_t start, std::int32_t length,
                           std::int32_t oldColor) override {
    (void)width, (void)justification, (void)draw, (void)start, (void)length, (void)oldColor;
    // The size is stored as zero, so tests compare a text's place with Rect(x, y, 0, 0).
    calls.push_back({"text", text, Plumo::Rect(x, y, 0, 0), GetColor().mAlpha});
    return 0;
  }
  std::int32_t WriteWordWrappedFit(const Plumo::Rect& rect, const std::wstring& text, std::int32_t,
                                   std::int32_t, bool) override {
    calls.push_back({"box", text, rect, GetColor().mAlpha});
    return 0;
  }
  std::int32_t GetWordWrappedHeight(const std::wstring&, std::int32_t, std::int32_t,
                                    std::int32_t) override {
    // Answers a preset height whatever the text, which makes vertical centring in the information
    // box independent of fonts.
    return wrappedHeight;
  }
  void DrawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    calls.push_back({"rect", L"", Plumo::Rect(x, y, w, h), GetColor().mAlpha});
  }
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override {
    calls.push_back({"image", L"", Plumo::Rect(x, y, 0, 0), GetColor().mAlpha, image});
  }
  void DrawImageF(Plumo::PlumoImage* image, float x, float y) override {
    // The conversion drops the fraction, so float positions can be compared with whole-number
    // points.
    calls.push_back({"imageF", L"", Plumo::Rect(static_cast<int>(x), static_cast<int>(y), 0, 0),
                     GetColor().mAlpha, image});
  }

  // Returns copies in drawing order: the first entry is the earliest call, and the result stays
  // valid after the list is cleared.
  std::vector<Call> Find(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& c : calls)
      if (c.what == what) found.push_back(c);
    return found;
  }
  // Searches every kind of call, boxes included, and matches the complete string only.
  bool HasText(const std::wstring& text) const {
    for (const Call& c : calls)
      if (c.text == text) return true;
    return false;
  }

  std::vector<Call> calls;
  std::int32_t wrappedHeight = 20;
};

class StatisticDrawTest : public resulttest::ResultFixture {
 protected:
  StatisticDrawTest() {
    mRecord = gameSystem::levelsSystem::LevelRecord();
    mRecord.levelScore = 10;
  }
  // Destroys the screen while the base fixture's game, whose raw pointer the screen was given, and
  // the recording context still exist.
  ~StatisticDrawTest() override { mScreen.reset(); }
  // Sets the letter before building the screen, so the constructor already finds it in the game.
  // Each call replaces the previous screen, so a reference from an earlier call must not be used
  // afterwards.
  Statistic& Make(char letter) {
    mGame->stateLetter = letter;
    mScreen = std::make_unique<Statistic>(mGame.get());
    return *mScreen;
  }
  // Frame steps until the panel rests.
  void Settle() {
    for (int i = 0; i < 400; ++i) mScreen->UpdateF(1.0f);
  }

  std::unique_ptr<Statistic> mScreen;
  RecordingContext mG;
};

TEST_F(StatisticDrawTest, ZoneOutlinesInBlackOverEveryPage) {
  for (char letter : {'i', 'G', 'l'}) {
    Statistic& s = Make(letter);
    s.mShowZones = true;
    // Cleared per letter, so the count below belongs to this page alone.
    mG.calls.clear();
    s.Draw(&mG);
    // Equality also means that the page itself draws no other rectangle through the context.
    EXPECT_EQ(mG.Find("rect").size(), s.mZones.size()) << letter;
    EXPECT_EQ(mG.Find("rect").front().alpha, 255);
  }
}

// Checks on which side of a zone the information panel opens and how its text box is centred. The
// expected places are built from the panel image's own size, so another image doesn't break the
// test.
TEST_F(StatisticDrawTest, InformationTextStandsBesideItsZone) {
  Statistic& s = Make('i');
  Settle();
  Statistic::sZone zone;
  zone.x = 100;
  zone.y = 300;
  zone.wid = 50;
  zone.hei = 40;
  Statistic::sZone right = zone;
  right.x = 512;
  // DrawZoneInfo numbers zones from 1: zone 1 is the left one at x 100, zone 2 the right one at x
  // 512.
  s.mZones = {zone, right};
  const std::int32_t w = s.mInfoTween->mImage.Get()->GetWidth();
  const std::int32_t h = s.mInfoTween->mImage.Get()->GetHeight();
  // The panel's vertical offset after settling, cut to a whole number as the expected positions
  // need it.
  const std::int32_t offset = static_cast<std::int32_t>(s.mInfoTween->mChannels[1].mValue);
  struct Case {
    std::int32_t zone, wrapped, left, top;
  };
  // For the left zone the panel starts at the zone's right edge, so the box is at 100 + 50 + 29 =
  // 179. For the right zone the panel ends at the zone's left edge, hence 512 - w + 29. Vertically
  // the panel is centred on the 40 px zone. A text of 80 px is 15 taller than the box's 65, and
  // half of that, rounded down to 7, moves the box up.
  const Case cases[] = {
      {1, 65, 100 + 50 + 29, 300 - (h - 40) / 2 - 34 + offset + 23},
      {2, 65, 512 - w + 29, 300 - (h - 40) / 2 - 34 + offset + 23},
      {1, 80, 179, 300 - (h - 40) / 2 - 34 + offset + 23 - 7},
  };
  for (const Case& c : cases) {
    mG.calls.clear();
    mG.wrappedHeight = c.wrapped;
    s.DrawZoneInfo(&mG, c.zone);
    const std::vector<Call> boxes = mG.Find("box");
    ASSERT_EQ(boxes.size(), 1u);
    // The box keeps its size of 238 by 65 even for the taller text; only its top moves.
    EXPECT_EQ(boxes[0].at, Plumo::Rect(c.left, c.top, 238, 65));
  }
  mG.calls.clear();
  // With -1 as the zone nothing at all may be drawn, not even the panel.
  s.DrawZoneInfo(&mG, -1);
  EXPECT_TRUE(mG.calls.empty());
}

TEST_F(StatisticDrawTest, ATaskZoneShowsTheTaskNamedByTheZoneBeforeIt) {
  Statistic& s = Make('i');
  Settle();
  // Distinct captions tell which task a zone's text came from.
  for (std::size_t i = 0; i < mTasks.tasks.size(); ++i)
    mTasks.tasks[i]->caption = L"task " + std::to_wstring(i);
  // Each key is its own value, so the drawn text reveals which string was looked up. The
  // properties are replaced after the screen was made, so the lookup has to happen while drawing.
  mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  for (const wchar_t* key : {L"IDS_STAT_INTRO_ZONE_INFO_1", L"IDS_STAT_INTRO_ZONE_INFO_2"})
    mApp.mDefaultProperties->SetString(key, key);
  const auto zone = [](std::int32_t id, std::int32_t task) {
    Statistic::sZone z;
    z.x = 100;
    z.y = 300;
    z.wid = 50;
    z.hei = 40;
    z.id = id;
    z.task = task;
    return z;
  };
  struct Case {
    const char* name;
    std::vector<Statistic::sZone> zones;
    std::int32_t shown;
    std::wstring text;
  };
  // The shown number counts from 1, while ids index the tasks from 0. In the second case zone 2
  // has id 1, but the zone before it has id 4, so "task 4" appears. A task zone with no zone
  // before it, or with an id of 99 there, falls back to the string numbered like the zone, as a
  // plain zone does.
  const Case cases[] = {
      {"named by the zone before", {zone(0, 0), zone(3, 1)}, 2, L"task 0"},
      {"its own id is not read", {zone(4, 1), zone(1, 1)}, 2, L"task 4"},
      {"a first task zone", {zone(2, 1)}, 1, L"IDS_STAT_INTRO_ZONE_INFO_1"},
      {"an id past the tasks", {zone(99, 0), zone(0, 1)}, 2, L"IDS_STAT_INTRO_ZONE_INFO_2"},
      {"a plain zone", {zone(1, 0), zone(2, 0)}, 2, L"IDS_STAT_INTRO_ZONE_INFO_2"},
  };
  for (const Case& c : cases) {
    s.mZones = c.zones;
    mG.calls.clear();
    s.DrawZoneInfo(&mG, c.shown);
    const std::vector<Call> boxes = mG.Find("box");
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, c.text) << c.name;
  }
}

TEST_F(StatisticDrawTest, BoardPortraitByLetterAtRest) {
  struct Case {
    char letter;
    std::string call;
    Point at;
  };
  for (const Case& c : {Case{'G', "imageF", Point(173, 147)}, Case{'S', "image", Point(173, 97)},
                        Case{'N', "image", Point(173, 97)}}) {
    Statistic& s = Make(c.letter);
    Settle();
    // Set after settling and right before the draw, so that the steps can't change it again.
    s.mCupAnim[3] = 0.0f;
    mG.calls.clear();
    s.Draw(&mG);
    bool found = false;
    const std::size_t portrait = c.letter == 'G' ? 3 : c.letter == 'S' ? 2 : 1;
    // The board draws other images too, so the portrait is recognised by its image pointer, and
    // one call at the expected place is enough.
    for (const Call& call : mG.Find(c.call))
      if (call.image == s.mPortraits[portrait].Get())
        found = found || Point(call.at.x, call.at.y) == c.at;
    EXPECT_TRUE(found) << c.letter;
  }
}

TEST_F(StatisticDrawTest, SkipCompletesTheStarsUpToTheLevels) {
  // With 3 stars, a single AddStar must still end in three after the draw. With 0, nothing is
  // added and the list must stay empty.
  for (std::int32_t stars : {3, 0}) {
    mGame->stars = stars;
    Statistic& s = Make('G');
    // Skip mode from the start: the items earn no stars on their own.
    s.mSkipRequested = true;
    Settle();
    if (stars > 0) s.AddStar();
    mG.calls.clear();
    s.Draw(&mG);
    ASSERT_EQ(s.mStarFades.size(), static_cast<std::size_t>(stars));
    for (const auto& star : s.mStarFades) {
      EXPECT_EQ(star->alpha, 255);
      EXPECT_TRUE(star->done);
      // A completed star must also have been given a particle effect, not just full alpha.
      EXPECT_GE(star->effectId, 0);
    }
  }
}

TEST_F(StatisticDrawTest, SkipModeRestartsTheStarBurstsWithoutPilingThemUp) {
  mGame->stars = 3;
  Statistic& s = Make('G');
  s.MouseDown(5, 5, 1);
  // One frame is both updates followed by a draw. Clearing the recording each time keeps thousands
  // of frames from piling up calls.
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      s.Update();
      s.UpdateF(1.0f);
      mG.calls.clear();
      s.Draw(&mG);
    }
  };
  // Thirty seconds of skip mode: one running burst per star, and the ended ones that still play
  // out no more numerous at the end than half-way.
  frames(1500);
  ASSERT_EQ(s.mStarFades.size(), 3u);
  EXPECT_TRUE(s.mParticlesOn);
  EXPECT_LE(s.mParticles->GetEffects().size(), 3u);
  const std::size_t ended = s.mParticles->GetRetiredCount();
  // Proves that bursts really ended and were restarted by half-way; without it the last comparison
  // could hold with nothing having happened.
  EXPECT_GT(ended, 0u);
  frames(1500);
  EXPECT_LE(s.mParticles->GetEffects().size(), 3u);
  EXPECT_LE(s.mParticles->GetRetiredCount(), ended);
}

TEST_F(StatisticDrawTest, PanelItemsTakeTheLowerAlphaAndCountingTextsShowTheirFigure) {
  Statistic& s = Make('G');
  Statistic::sPanelItem& total = *s.mElements.back();
  // The counting text is taken from this field at draw time, so no counting steps are needed
  // first.
  s.mTotalShown = 123;
  mG.calls.clear();
  s.DrawPanelItem(total, &mG, 10, 20, 120);
  ASSERT_EQ(mG.Find("text").size(), 1u);
  EXPECT_EQ(mG.Find("text")[0].text, L"123");
  EXPECT_EQ(mG.Find("text")[0].at, Plumo::Rect(total.x + 10, total.y + 20, 0, 0));
  // Channel 0 is the item's own alpha: of 200 here and 120 passed in, the lower one must win.
  total.tween->mChannels[0].mValue = 200;
  mG.calls.clear();
  s.DrawPanelItem(total, &mG, 0, 0, 120);
  EXPECT_EQ(mG.Find("text")[0].alpha, 120);
}

TEST_F(StatisticDrawTest, SmallPanelsShowTheTimePlayed) {
  struct Case {
    Plumo::GameMode mode;
    char letter;
    std::int32_t elapsed;
    std::wstring time;
  };
  // Elapsed time is in hundredths of a second: 372500 is 3725 s, or 1 h 2 min 5 s. 36000000 is
  // 360000 s, exactly 100 hours, so the hours grow to three digits instead of wrapping.
  const Case cases[] = {
      {Plumo::GameMode::Survival, 'U', 372500, L" 01:02:05"},
      {Plumo::GameMode::Classic, 'l', 372500, L" 01:02:05"},
      {Plumo::GameMode::Relax, 'l', 36000000, L" 100:00:00"},
  };
  for (const Case& c : cases) {
    Plumo::Levels_Manager::Instance().SetMode(c.mode);
    mGame->elapsed = c.elapsed;
    Statistic& s = Make(c.letter);
    mG.calls.clear();
    s.Draw(&mG);
    bool found = false;
    // Only the end of the box's text is compared, because a caption may precede the time. The size
    // check comes first, since the unsigned subtraction would wrap for a shorter text.
    for (const Call& box : mG.Find("box"))
      found =
          found || (box.text.size() >= c.time.size() &&
                    box.text.compare(box.text.size() - c.time.size(), c.time.size(), c.time) == 0);
    EXPECT_TRUE(found) << c.elapsed;
  }
}

TEST_F(StatisticDrawTest, TheOpeningPageDrawsTheTaskListShiftedByThePanelOffsetAlone) {
  Plumo::TXML_params params;
  params.statisticTasksNum = {{40, 50}, {40, 90}};
  mGame->params = &params;
  tasktest::SetTaskCount(mTasks, 2);
  // Unusual targets, so that these two numbers can be picked out of all the texts on the page.
  mTasks.tasks[0]->target = 713;
  mTasks.tasks[1]->target = 947;
  Statistic& s = Make('i');
  // The same screen is checked after 5 steps and again after 400 more, so the list has to follow
  // the panel's offset and not just fit the resting place.
  for (int step : {5, 400}) {
    for (int i = 0; i < step; ++i) s.UpdateF(1.0f);
    const std::int32_t offset = static_cast<std::int32_t>(s.mPanelTween->mChannels[1].mValue);
    mG.calls.clear();
    s.Draw(&mG);
    // The targets stand 4 px above their layout places.
    std::vector<Plumo::Rect> targets;
    for (const Call& c : mG.Find("text"))
      if (c.text == L"713" || c.text == L"947") targets.push_back(c.at);
    ASSERT_EQ(targets.size(), 2u) << step;
    // The layout's y of 50 less 4 gives 46, with the panel's offset added once. The second target
    // is 40 lower, as 90 is to 50.
    EXPECT_EQ(targets[0],
              Plumo::Rect(s.mPanelTween->mX + 40, s.mPanelTween->mY + offset + 46, 0, 0))
        << step;
    EXPECT_EQ(targets[1].y - targets[0].y, 40) << step;
  }
  // The parameters live on this function's stack, while the game outlives it, so the pointer is
  // taken back.
  mGame->params = nullptr;
}

TEST_F(StatisticDrawTest, TheOpeningPageShowsTheBestTimeAsTheClockDoesWithItsHolder) {
  Plumo::GameManager games(Plumo::GameManager::kStartPlay);
  GameTheater::Stage::Instance().SetGameManager(&games);
  struct Case {
    std::int32_t ticks;
    std::wstring holder, time;
  };
  // Ticks are hundredths of a second: 4150 is 41.5 s and shows as 00:41. 372500 is 3725 s and
  // shows as 62:05, with minutes running past 59 instead of an hours field. A time of -1 gives
  // dashes, and an empty holder draws no name.
  const Case cases[] = {
      {4150, L"Ann", L"00:41"},
      {372500, L"Bob", L"62:05"},
      {-1, L"", L"--:--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    games.BestTime = c.ticks;
    games.BestTimeHolder = c.holder;
    Statistic& s = Make('i');
    Settle();
    mG.calls.clear();
    s.Draw(&mG);
    // At rest the page's positions are its layout's.
    std::vector<std::wstring> texts;
    for (const Call& call : mG.Find("text")) {
      const Point at(call.at.x, call.at.y);
      if (at == s.mBestTimeValuePos || at == s.mBestTimeNamePos) texts.push_back(call.text);
    }
    std::vector<std::wstring> want = {c.time};
    // The comparison is ordered, so the holder's name has to be drawn before the time.
    if (!c.holder.empty()) want.insert(want.begin(), c.holder);
    EXPECT_EQ(texts, want);
  }
  // The manager is a local object, so the stage must let go of it before it is destroyed.
  GameTheater::Stage::Instance().SetGameManager(nullptr);
}

TEST_F(StatisticDrawTest, LevelNumberWithinItsStage) {
  Statistic& s = Make('i');
  Settle();
  mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  // Set once the screen has settled, so the text can only appear if the draw itself looks it up.
  mApp.mDefaultProperties->SetString(L"IDS_STATISTIC_PER_SECOND", L"1 sec");
  mG.calls.clear();
  s.Draw(&mG);
  const std::int32_t stage = Plumo::Levels_Manager::Instance().GetStageOfLevel(-1);
  const std::int32_t level = Plumo::Levels_Manager::Instance().GetCurrentLevel();
  // Stages have eight levels numbered 1 to 8: level 9 gives 1, while level 16 gives 8 and not 0.
  const std::int32_t n = level % 8 == 0 ? 8 : level % 8;
  EXPECT_TRUE(mG.HasText(std::to_wstring(stage) + L" - " + std::to_wstring(n)));
  EXPECT_TRUE(mG.HasText(L"x1"));
  EXPECT_TRUE(mG.HasText(L"1 sec"));
}

}  // namespace

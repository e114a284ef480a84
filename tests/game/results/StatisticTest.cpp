// The result screen's set-up on a running level: members by letter, the panel items, zones
// trimmed to the level's tasks, sparkles and portraits, the buttons and their first places, the
// result figures, and the screen's pictures leaving the cache once it is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/DialogButton.h"
#include "framework/images/PlumoImage.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "game/club/FadeAnim.h"
#include "game/club/TGame.h"
#include "game/club/TaskList.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"
#include "platform/seams/Seams.h"
#include "tests/game/results/ResultFixture.h"
#include "tests/support/TempDataHome.h"

namespace {

using Plumo::Point;
using Plumo::Rect;
using Plumo::Statistic;

// The button pictures the resource groups bind, as pictures of the real sizes.
class ButtonPictures {
 public:
  // The pictures live in this object and the globals only point at them. Their sizes, 208 x 68 and
  // 165 x 55, return as button sizes in the placement test.
  ButtonPictures() {
    mBig0.Create(208, 68);
    mBig1.Create(208, 68);
    mMedium0.Create(165, 55);
    mMedium1.Create(165, 55);
    IMAGE_BUTTON_BIG_0 = &mBig0;
    IMAGE_BUTTON_BIG_1 = &mBig1;
    IMAGE_BUTTON_MEDIUM_0 = &mMedium0;
    IMAGE_BUTTON_MEDIUM_1 = &mMedium1;
  }
  // Clears the globals before the members die, so they are not left pointing at destroyed
  // pictures.
  ~ButtonPictures() { Unbind(); }
  // As after the resource group went.
  static void Unbind() {
    // Being static, this can also be called in the middle of a test, while the pictures themselves
    // still exist.
    IMAGE_BUTTON_BIG_0 = IMAGE_BUTTON_BIG_1 = nullptr;
    IMAGE_BUTTON_MEDIUM_0 = IMAGE_BUTTON_MEDIUM_1 = nullptr;
  }

  Plumo::PlumoImage mBig0, mBig1, mMedium0, mMedium1;
};

class StatisticTest : public resulttest::ResultFixture {
 protected:
  StatisticTest() : mLevel(mGame.get()) {}
  // The screen goes first, while the level it was built on, owned by the base fixture, and the
  // button pictures are still there.
  ~StatisticTest() override { mScreen.reset(); }

  // The letter must be set before construction, since the screen takes its result from the level
  // then. The assignment destroys the previous screen, so a reference from an earlier call must
  // not be used after the next one.
  Statistic& Make(char letter) {
    mLevel->stateLetter = letter;
    mScreen = std::make_unique<Statistic>(mLevel);
    return *mScreen;
  }

  // Declared before mScreen so that the button globals are bound before a screen is made.
  ButtonPictures mButtons;
  TGame* mLevel = nullptr;
  std::unique_ptr<Statistic> mScreen;
};

TEST_F(StatisticTest, MembersAndPanelItemsByLetter) {
  struct Case {
    char letter;
    std::size_t items;
    bool cup;
  };
  // The gold and silver panels have one item more than the others, 18 against 17, which is the
  // cup's picture. The opening page has no items.
  for (const Case& c : {Case{'i', 0, false}, Case{'G', 18, true}, Case{'S', 18, true},
                        Case{'N', 17, false}, Case{'U', 17, false}, Case{'l', 17, false}}) {
    SCOPED_TRACE(c.letter);
    Statistic& s = Make(c.letter);
    EXPECT_EQ(s.mResult, c.letter);
    EXPECT_EQ(s.IsIntro(), c.letter == 'i');
    EXPECT_EQ(s.GetLevel(), mLevel);
    ASSERT_EQ(s.mElements.size(), c.items);
    // The flags number one more than the items. Entry 0 is set from the start on result panels,
    // and the rest begin unset, so an item's index and a flag's index must not be assumed to share
    // one range.
    ASSERT_EQ(s.mItemStarted.size(), c.items + 1);
    EXPECT_EQ(s.mItemStarted[0], c.letter != 'i');
    for (std::size_t k = 1; k < s.mItemStarted.size(); ++k) EXPECT_FALSE(s.mItemStarted[k]);
    EXPECT_EQ(s.mPanelBaseY, 34);
    EXPECT_EQ(Point(s.mPanelTween->mX, s.mPanelTween->mY), Point(140, 120));
    EXPECT_TRUE(s.mPanelTween->mImage.Get() != nullptr);
    EXPECT_EQ(Point(s.mInfoTween->mX, s.mInfoTween->mY), Point(-1, -1));
    // The total is marked as counting from the start while the bonus is not, though both targets
    // are already fixed.
    EXPECT_TRUE(s.mTotalCounting);
    EXPECT_FALSE(s.mBonusCounting);
    EXPECT_EQ(s.mTotalTarget, s.mTotal);
    EXPECT_EQ(s.mBonusTarget, s.mTimeBonusPart);
    EXPECT_EQ(s.mHoverZone, -1);
    EXPECT_EQ(s.mLastHoverZone, -1);
    EXPECT_FALSE(s.mParticlesOn || s.mClosing || s.mReplayChosen || s.mSkipRequested);
    EXPECT_EQ(s.mFade->step, 15);
    EXPECT_EQ(s.mFade->maxAlpha, 100);
    // Searches all items, because the cup's position is checked separately in the next test.
    bool hasCup = false;
    for (const auto& item : s.mElements) hasCup = hasCup || item->cup;
    EXPECT_EQ(hasCup, c.cup);
  }
}

TEST_F(StatisticTest, ResultPanelItemsInOrder) {
  mLevel->smiles = 4;
  Statistic& s = Make('G');
  using Item = Statistic::sPanelItem;
  const auto& e = s.mElements;
  ASSERT_EQ(e.size(), 18u);
  // Rows of picture, label, star and figure; the cup's picture before its row; the total's label
  // and counting figure.
  const std::vector<std::int32_t> kinds = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0};
  // Indices of items flagged as stars: the third item of each four-item row (2, 6, 10), then 14,
  // pushed on by the cup's picture at 12. The last, 17, is the total's figure, a text that carries
  // the flag as well.
  const std::vector<std::size_t> stars = {2, 6, 10, 14, 17};
  for (std::size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[i]->kind, kinds[i]);
    const bool star = std::find(stars.begin(), stars.end(), i) != stars.end();
    EXPECT_EQ(e[i]->star, star);
    EXPECT_EQ(e[i]->cup, i == 12);
    // The cup appears with a tween preset of its own, 14, where the other items use 9.
    EXPECT_EQ(e[i]->tween->mPresetId, i == 12 ? 14 : 9);
    EXPECT_EQ(e[i]->counting, i == 11 || i == 17);
    // Only the two counting figures start a counter at 0; -1 marks an item without one.
    EXPECT_EQ(e[i]->counterStart, e[i]->counting ? 0 : -1);
  }
  // The counting items point at the screen's own fields, so they follow the number as it runs and
  // must not outlive the screen.
  EXPECT_EQ(e[11]->counterValue, &s.mBonusShown);
  EXPECT_EQ(e[17]->counterValue, &s.mTotalShown);
  EXPECT_EQ(e[3]->font, FONT_BIG_GOLD);
  EXPECT_EQ(Point(e[9]->x, e[9]->y), s.mTimeBonusTextPos);
  const Item& cup = *e[12];
  EXPECT_EQ(cup.tween->mImage.Get(), s.mGoldCupImage.Get());
  EXPECT_EQ(Point(cup.tween->mX, cup.tween->mY), s.mTrophyPos);
  // A text item still has a tween, but one without a picture.
  EXPECT_TRUE(e[3]->tween->mImage.Get() == nullptr);
}

TEST_F(StatisticTest, TheBoardsRowsAreLabelledAndAddUpToTheTotal) {
  // Installs a string table of the test's own, so the labels compared below do not depend on
  // shipped texts.
  mApp.mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
  const std::vector<std::pair<const wchar_t*, const wchar_t*>> texts = {
      {L"IDS_STATISTIC_ROW_LEVEL", L"Level"},       {L"IDS_STATISTIC_ROW_SMILES", L"Smiles"},
      {L"IDS_STATISTIC_ROW_TIME", L"Time left"},    {L"IDS_STATISTIC_ROW_GOLD", L"Gold cup"},
      {L"IDS_STATISTIC_ROW_SILVER", L"Silver cup"}, {L"IDS_STATISTIC_ROW_NO_CUP", L"No cup"},
      {L"IDS_STATISTIC_ROW_TOTAL", L"Total score"}};
  for (const auto& [key, text] : texts) mApp.mDefaultProperties->SetString(key, text);
  struct Case {
    char letter;
    std::int32_t elapsed;
    const wchar_t* cup;
  };
  // With gold at 9000 and silver at 15000, the elapsed times fall before gold, between the two and
  // beyond silver, so each letter agrees with the cup its time earns.
  for (const Case& c : {Case{'G', 3050, L"Gold cup"}, Case{'S', 10000, L"Silver cup"},
                        Case{'N', 20000, L"No cup"}}) {
    SCOPED_TRACE(c.letter);
    mLevel->elapsed = c.elapsed;
    mLevel->goldTime = 9000;
    mLevel->silverTime = 15000;
    mLevel->smiles = 3;
    mLevel->timeBonus = 7;
    const Statistic& s = Make(c.letter);
    // Finds a fixed text by its position and skips counting items, whose figure is not in their
    // text. If nothing stands there it returns "(none)", which std::stoi below rejects by
    // throwing, so a missing figure fails the test.
    const auto textAt = [&](Point at) {
      for (const auto& item : s.mElements)
        if (item->kind == Statistic::sPanelItem::kText && !item->counting &&
            Point(item->x, item->y) == at)
          return item->text;
      return std::wstring(L"(none)");
    };
    EXPECT_EQ(textAt(s.mScoreTextPos), L"Level");
    EXPECT_EQ(textAt(s.mSmilesCountPos), L"Smiles x3");
    EXPECT_EQ(textAt(s.mTimeBonusTextPos), L"Time left " + s.mTimeText);
    EXPECT_EQ(textAt(s.mTrophyTextPos), c.cup);
    EXPECT_EQ(textAt(s.mTotalPos), L"Total score");
    // The level, smiles and cup figures as written, and the counting time bonus.
    const std::int32_t rows = std::stoi(textAt(s.mScoreValuePos)) +
                              std::stoi(textAt(s.mSmilesValuePos)) +
                              std::stoi(textAt(s.mTrophyValuePos)) + s.mBonusTarget;
    // The cup row must leave out the level's 10 points, which mTrophyPart includes. With the
    // record listed in FiguresFromTheLevelAndItsRecord, gold gives 10 + 9 + 140 + 7 = 166, the
    // same as 150 + 9 + 7. The bonus comes from its target because textAt passes over counting
    // items.
    EXPECT_EQ(rows, s.mTotal);
  }
}

TEST_F(StatisticTest, ZonesAreTrimmedToTheLevelsTasks) {
  struct Case {
    std::int32_t tasks;
    std::size_t zones;
  };
  // The layout has ten zones, five of them for tasks, and one is dropped for each task short of
  // five: three tasks leave 10 - 2 = 8. Seven tasks add nothing beyond ten.
  for (const Case& c : {Case{5, 10}, Case{3, 8}, Case{1, 6}, Case{0, 5}, Case{7, 10}}) {
    SCOPED_TRACE(c.tasks);
    tasktest::SetTaskCount(mTasks, c.tasks);
    const Statistic& s = Make('i');
    ASSERT_EQ(s.mZones.size(), c.zones);
    // The task zones that stay are those of the first tasks.
    if (c.zones > 5) {
      // The kept task zones end the list and are numbered from 1, so with eight zones the last has
      // id 3.
      EXPECT_EQ(s.mZones.back().id, static_cast<std::int32_t>(c.zones) - 5);
    }
  }
}

TEST_F(StatisticTest, TwoZonesAndOneTaskLeaveNone) {
  // One task asks for four zones to go, but this layout has two. The trimming must stop at an
  // empty list.
  testsupport::TempFolder folder;
  folder.write("data/properties/statistic.json",
               R"({"Statistic": {"Zones": {"Zone_1": {"x": 1}, "Zone_2": {"x": 2}}}})");
  // The folder has to be switched before Make, because the layout is read while the screen is
  // being built.
  UseProgramFolder(folder.path());
  tasktest::SetTaskCount(mTasks, 1);
  EXPECT_TRUE(Make('i').mZones.empty());
}

TEST_F(StatisticTest, WithoutALayoutFileEverythingStandsAtTheOrigin) {
  testsupport::TempFolder folder;
  // The folder is empty, so the layout lookup finds no file and positions keep their zero
  // defaults.
  UseProgramFolder(folder.path());
  for (char letter : {'i', 'G'}) {
    const Statistic& s = Make(letter);
    EXPECT_EQ(Point(s.mOriginX, s.mOriginY), Point(0, 0));
    EXPECT_TRUE(s.mZones.empty());
    EXPECT_EQ(s.mOkButton->mNormalRect, Rect());
  }
}

TEST_F(StatisticTest, SparklesAndPortraits) {
  const Statistic& s = Make('i');
  ASSERT_EQ(s.mShines.size(), 2u);
  const std::vector<std::array<std::int32_t, 3>> places = {{380, 63, 400}, {588, 67, 450}};
  // Each triple is x, y and delay. The remaining values are the same for both sparkles, which
  // start fully transparent and unturned.
  for (std::size_t i = 0; i < 2; ++i) {
    const Statistic::sShine& shine = *s.mShines[i];
    EXPECT_EQ((std::array<std::int32_t, 3>{shine.x, shine.y, shine.delay}), places[i]);
    EXPECT_EQ(shine.alpha, 0.0f);
    EXPECT_FLOAT_EQ(shine.alphaStep, 0.9f);
    EXPECT_EQ(shine.angle, 0.0f);
    EXPECT_EQ(shine.counter, 0);
    // The pivot's x is half the picture's width, 62 / 2 = 31, so the sparkle turns about its
    // middle.
    EXPECT_EQ(Point(shine.pivotX, shine.pivotY), Point(31, 21));
    ASSERT_TRUE(shine.image.Get() != nullptr);
    EXPECT_EQ(shine.image.Get()->GetWidth(), 62);
  }
  ASSERT_EQ(s.mPortraits.size(), 4u);
  for (const auto& portrait : s.mPortraits) {
    ASSERT_TRUE(portrait.Get() != nullptr);
    EXPECT_EQ(portrait.Get()->GetHeight(), 240);
  }
  EXPECT_NE(s.mPortraits[0].Get(), s.mPortraits[3].Get());
  EXPECT_EQ(Point(s.mPortraitX, s.mPortraitY), Point(173, 131));
  // These pictures are loaded even for the opening page, which has no panel items to show them.
  for (const auto* image : {&s.mSmileImage, &s.mGalImage, &s.mStarMiniImage, &s.mStarMini2Image,
                            &s.mGoldCupImage, &s.mSilverCupImage, &s.mClockImage})
    EXPECT_TRUE(image->Get() != nullptr);
}

TEST_F(StatisticTest, ButtonsLookAndFirstPlaces) {
  {
    const Statistic& s = Make('i');
    // Pointers are compared, not sizes, so the button must use the very pictures bound to the
    // globals.
    EXPECT_EQ(s.mOkButton->mButtonImage, &mButtons.mMedium0);
    EXPECT_EQ(s.mOkButton->mOverImage, &mButtons.mMedium1);
    EXPECT_EQ(s.mOkButton->mComponentImage, &mButtons.mMedium0);
    EXPECT_EQ(s.mOkButton->mNormalRect, s.mButtonRect);
    EXPECT_NE(s.mButtonRect, s.mBigButtonRect);
    EXPECT_EQ(s.mOkButton->mLabel, L"");
    EXPECT_TRUE(s.mOkButton->mHandCursor);
    EXPECT_EQ(s.mOkButton->mId, Statistic::kOkId);
    EXPECT_EQ(s.mReplayButton->mId, Statistic::kReplayId);
  }
  {
    const Statistic& s = Make('S');
    // On a result panel the general button rectangle becomes the big one, whereas the opening page
    // keeps a different one.
    EXPECT_EQ(s.mButtonRect, s.mBigButtonRect);
    EXPECT_EQ(s.mOkButton->mButtonImage, &mButtons.mBig0);
    EXPECT_EQ(s.mOkButton->mDownImage, &mButtons.mBig1);
    EXPECT_EQ(s.mOkButton->mComponentImage, &mButtons.mBig0);
    EXPECT_EQ(s.mReplayButton->mOverRect, s.mBigButtonRect);
    EXPECT_EQ(s.mOkButton->GetColor(1), Plumo::Color(251, 194, 255));
  }
  struct Case {
    char letter;
    Rect ok;
    Rect replay;  // empty: not placed
  };
  // Shipped layout: origin (140, 120); intro OK (558, 456); win OK (480, 420); lose OK (250,
  // 420), replay (480, 420); the intro face at (4, 4) of 157 x 47.
  const Case cases[] = {
      {'i', Rect(702, 580, 157, 47), Rect()},
      {'G', Rect(620, 540, 208, 68), Rect()},
      {'S', Rect(390, 540, 165, 55), Rect(620, 540, 208, 68)},
      {'N', Rect(390, 540, 165, 55), Rect(620, 540, 208, 68)},
      {'U', Rect(), Rect()},
      {'l', Rect(), Rect()},
  };
  // A place is the origin plus the layout offset: the winning OK stands at 140 + 480 = 620 and 120
  // + 420 = 540. The opening page also adds its face's offset, 140 + 558 + 4 = 702. After silver
  // or no cup, OK shrinks to the medium size at the left and replay takes the big place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    const Statistic& s = Make(c.letter);
    EXPECT_EQ(Rect(s.mOkButton->mX, s.mOkButton->mY, s.mOkButton->mWidth, s.mOkButton->mHeight),
              c.ok);
    EXPECT_EQ(Rect(s.mReplayButton->mX, s.mReplayButton->mY, s.mReplayButton->mWidth,
                   s.mReplayButton->mHeight),
              c.replay);
  }
  // With the globals null, the next screen still places OK but gives it no size, since width and
  // height come from the picture.
  ButtonPictures::Unbind();
  const Statistic& s = Make('S');
  EXPECT_EQ(Rect(s.mOkButton->mX, s.mOkButton->mY, s.mOkButton->mWidth, s.mOkButton->mHeight),
            Rect(390, 540, 0, 0));
}

TEST_F(StatisticTest, WithoutNormalOneTheOpeningOkIsEmpty) {
  testsupport::TempFolder folder;
  // The layout describes just the big button. The opening page must not borrow it when its own
  // entry is absent.
  folder.write("data/properties/statistic.json", R"({"Statistic": {"big_1": {"pic_wid": 9}}})");
  UseProgramFolder(folder.path());
  const Statistic& s = Make('i');
  EXPECT_EQ(s.mOkButton->mNormalRect, Rect());
  EXPECT_EQ(Point(s.mOkButton->mWidth, s.mOkButton->mHeight), Point(0, 0));
}

TEST_F(StatisticTest, FiguresFromTheLevelAndItsRecord) {
  // The record: levelScore 10, smileScore 3, goldScore 140, silverScore 40, scorePerSecond 1.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    // Times are in hundredths of a second: 12500 left reads as 125 seconds, or 02:05.
    std::int32_t elapsed, gold, silver, smiles, bonus;
    std::int32_t trophy, smilesPart, bonusPart, total;
    const wchar_t* time;
  };
  const Case cases[] = {
      {"beyond silver", 20000, 9000, 15000, 2, 0, 10, 6, 0, 16, L"00:00"},
      {"gold, whole seconds", 3050, 6000, 15000, 0, 0, 150, 0, 0, 150, L"00:30"},
      {"gold, 12 500 left", 0, 12500, 15000, 0, 0, 150, 0, 0, 150, L"02:05"},
      {"silver", 10000, 9000, 15000, 1, 7, 50, 3, 7, 60, L"00:50"},
      {"a second past gold", 9100, 9000, 15000, 0, 0, 150, 0, 0, 150, L"00:00"},
      {"saturated", 20000, 9000, 15000, kMax, kMax, 10, kMax, kMax, kMax, L"00:00"},
  };
  // Trophy points include the level's 10, so gold gives 10 + 140 = 150 and silver 10 + 40 = 50. A
  // time 100 past gold still earns gold, with 00:00 left. At 3050 of 6000 the display is 00:30,
  // although 29.5 seconds remain. Tripling the largest smile count would overflow, so parts and
  // total stop at the maximum instead of wrapping.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLevel->elapsed = c.elapsed;
    mLevel->goldTime = c.gold;
    mLevel->silverTime = c.silver;
    mLevel->smiles = c.smiles;
    mLevel->timeBonus = c.bonus;
    mLevel->stars = 3;
    // The letter stays 'N' even where gold points are expected, which shows that the figures
    // follow the times and not the letter.
    const Statistic& s = Make('N');
    EXPECT_EQ(s.mLevelPart, 10);
    EXPECT_EQ(s.mTrophyPart, c.trophy);
    EXPECT_EQ(s.mSmilesPart, c.smilesPart);
    EXPECT_EQ(s.mTimeBonusPart, c.bonusPart);
    EXPECT_EQ(s.mTotal, c.total);
    EXPECT_EQ(s.mTimeText, c.time);
    EXPECT_EQ(s.mLevelStars, 3);
  }
}

TEST_F(StatisticTest, AfterThePurgeTheCacheHoldsNoneOfTheScreensPictures) {
  Plumo::SharedImageCache& cache = *mApp.GetSharedImageCache();
  // Purging first makes the baseline count only the pictures held by others, not leftovers from
  // earlier use.
  cache.PurgeSharedImages(false);
  const std::size_t before = cache.GetEntryCount();
  for (char letter : {'i', 'G', 'S', 'N', 'U', 'l'}) {
    Make(letter);
    mScreen.reset();
  }
  // A picture still held by a destroyed screen would survive this purge and raise the count above
  // the baseline.
  cache.PurgeSharedImages(false);
  EXPECT_EQ(cache.GetEntryCount(), before);
}

}  // namespace

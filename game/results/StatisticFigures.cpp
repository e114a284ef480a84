// The result figures taken from the level and its record, and the result panel's items.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/club/TGame.h"
#include "game/data/levelsSystem.h"
#include "game/results/Statistic.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr std::int32_t kTicksPerSecond = 100;
constexpr std::int32_t kTicksPerMinute = 6000;

// Products and sums of level-file values, which are only known to fit 32 bits each.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The record's scores; all 0 for a level without a record.
struct Scores {
  std::int32_t levelScore = 0;
  std::int32_t smileScore = 0;
  std::int32_t goldScore = 0;
  std::int32_t silverScore = 0;
  std::int32_t scorePerSecond = 0;
};

// A missing game or record yields zeros, so the sums in ComputeFigures need no tests of their own.
Scores ScoresOf(const TGame* game) {
  const gameSystem::levelsSystem::LevelRecord* record = game ? game->GetRecord() : nullptr;
  if (!record) return Scores{};
  return Scores{record->levelScore, record->smileScore, record->goldScore, record->silverScore,
                record->scorePerSecond};
}

// The format must take exactly one int, and its result must fit 31 characters plus the ending
// zero.
std::wstring Number(const wchar_t* format, std::int32_t value) {
  wchar_t text[32];
  std::swprintf(text, 32, format, value);
  return text;
}

}  // namespace

// Has to run before BuildResultPanel, which copies most of these figures into fixed texts; a later
// change would not show in the rows.
void Statistic::ComputeFigures() {
  // The record the level cached when it was built; looking it up again could throw.
  const Scores record = ScoresOf(mGame);
  const std::int32_t smiles = mGame ? mGame->smiles : 0;
  const std::int32_t timeBonus = mGame ? mGame->timeBonus : 0;
  const std::int32_t elapsed = mGame ? mGame->elapsed : 0;

  mLevelPart = record.levelScore;
  // Multiplied in 64 bits and then clamped: 12 smiles at 50 give 600, while a product beyond 32
  // bits stops at the limit instead of wrapping round.
  mSmilesPart = Saturate(std::int64_t{smiles} * record.smileScore);
  mTimeBonusPart = Saturate(std::int64_t{timeBonus} * record.scorePerSecond);
  mLevelStars = mGame ? mGame->stars : 0;

  // Rounds the elapsed time down to whole seconds: 4567 ticks become 4500. The time left is
  // counted from this value.
  const std::int64_t whole = std::int64_t{elapsed} / kTicksPerSecond * kTicksPerSecond;
  std::int64_t left = 0;
  // Gold is tested first, so a time that passes both tests earns gold. With neither, left stays 0
  // and the time shows as 00:00.
  if (mGame && mGame->IsWithinGoldTime()) {
    mTrophyPart = Saturate(std::int64_t{record.goldScore} + mLevelPart);
    left = mGame->goldTime - whole;
  } else if (mGame && mGame->IsWithinSilverTime()) {
    mTrophyPart = Saturate(std::int64_t{record.silverScore} + mLevelPart);
    left = mGame->silverTime - whole;
  } else {
    mTrophyPart = mLevelPart;
  }
  // mTrophyPart already contains the level's score, so it is taken off again for the cup's own
  // row. Level 1000 and gold 500 give a trophy part of 1500 and a cup part of 500. The total adds
  // the trophy part and leaves out mLevelPart, which would otherwise count twice.
  mCupPart = Saturate(std::int64_t{mTrophyPart} - mLevelPart);
  mTotal = Saturate(std::int64_t{mTimeBonusPart} + mSmilesPart + mTrophyPart);

  // The gold test allows a second beyond the gold time; that shows as no time left.
  const std::int32_t ticks = Saturate(std::max<std::int64_t>(left, 0));
  // 7500 ticks give 7500 / 6000 = 1 minute and 75 - 60 = 15 seconds, shown as "01:15".
  const std::int32_t minutes = ticks / kTicksPerMinute;
  const std::int32_t seconds = ticks / kTicksPerSecond - minutes * 60;
  wchar_t text[32];
  std::swprintf(text, 32, L"%0*d:%0*d", 2, minutes, 2, seconds);
  mTimeText = text;
}

// The returned reference stays valid while more items are added, because the vector holds pointers
// and the item itself does not move. Pictures also store their place in the tween, which draws
// them; texts are placed from x and y alone.
Statistic::sPanelItem& Statistic::AddPanelItem(std::int32_t kind, Point at) {
  auto item = std::make_unique<sPanelItem>();
  item->kind = kind;
  item->tween = std::make_unique<TweenEffect>();
  item->tween->SetPreset9();
  item->x = at.x;
  item->y = at.y;
  if (kind == sPanelItem::kPicture) {
    item->tween->mX = at.x;
    item->tween->mY = at.y;
  }
  mElements.push_back(std::move(item));
  return *mElements.back();
}

// Turns the figures into rows of items for DrawClassicResult. Items are appended without clearing
// mElements, so a second call would double the rows. The opening page has no rows.
void Statistic::BuildResultPanel() {
  if (mResult == 'i') return;
  const auto picture = [this](Point at, const SharedItemRef<PlumoImage>& image) -> sPanelItem& {
    sPanelItem& item = AddPanelItem(sPanelItem::kPicture, at);
    item.tween->mImage = image;
    return item;
  };
  const auto star = [&](Point at) { picture(at, mStarMiniImage).star = true; };
  const auto text = [this](Point at, PlumoFont* font, std::wstring content) -> sPanelItem& {
    sPanelItem& item = AddPanelItem(sPanelItem::kText, at);
    item.font = font;
    item.text = std::move(content);
    return item;
  };
  // A figure that counts up. It keeps a pointer to a field of this screen rather than a copy, so
  // the field must live as long as the item.
  const auto live = [&](Point at, std::int32_t* value) -> sPanelItem& {
    sPanelItem& item = text(at, FONT_BIG_GOLD, std::wstring());
    item.counting = true;
    item.counterStart = 0;
    item.counterValue = value;
    return item;
  };
  const std::int32_t smiles = mGame ? mGame->smiles : 0;
  // Every row: its picture, its label, its star and its figure; the figures add up to the total.
  const auto label = [&](Point at, const wchar_t* key, const std::wstring& tail = std::wstring()) {
    text(at, FONT_MAIN, DefaultText(key) + tail);
  };

  // Items are drawn in the order they are added here, so a later one lies over an earlier one
  // where they overlap.
  picture(mScoreIconPos, mGalImage);
  label(mScoreTextPos, L"IDS_STATISTIC_ROW_LEVEL");
  star(mScoreStarPos);
  text(mScoreValuePos, FONT_BIG_GOLD, Number(L"%d", mLevelPart));
  picture(mSmilesPos, mSmileImage);
  label(mSmilesCountPos, L"IDS_STATISTIC_ROW_SMILES", Number(L" x%d", smiles));
  star(mSmilesStarPos);
  text(mSmilesValuePos, FONT_BIG_GOLD, Number(L"%d", mSmilesPart));
  picture(mTimeBonusIconPos, mClockImage);
  label(mTimeBonusTextPos, L"IDS_STATISTIC_ROW_TIME", L" " + mTimeText);
  star(mTimeBonusStarPos);
  live(mTimeBonusValuePos, &mBonusShown);
  const bool cup = mResult == 'G' || mResult == 'S';
  if (cup) {
    sPanelItem& item = picture(mTrophyPos, mResult == 'G' ? mGoldCupImage : mSilverCupImage);
    // Replaces the preset that AddPanelItem gave the item, so it has to come after picture().
    item.tween->SetPreset14();
    item.cup = true;
  }
  // Without a cup the row stays, with its own label, so the board keeps the same rows for each
  // result.
  label(mTrophyTextPos, !cup             ? L"IDS_STATISTIC_ROW_NO_CUP"
                        : mResult == 'G' ? L"IDS_STATISTIC_ROW_GOLD"
                                         : L"IDS_STATISTIC_ROW_SILVER");
  star(mTrophyStarPos);
  text(mTrophyValuePos, FONT_BIG_GOLD, Number(L"%d", mCupPart));
  label(mTotalPos, L"IDS_STATISTIC_ROW_TOTAL");
  // The total is a text item that carries the star flag too, so the flag alone does not tell that
  // an item is a picture.
  live(mTotalValuePos, &mTotalShown).star = true;
}

}  // namespace Plumo

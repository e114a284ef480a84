/*
 * Fills a StatisticLayout with the places and sizes of the result screen, read from a JSON file.
 * LoadStatisticLayoutFile fetches the file and passes its text to ReadStatisticLayout, which
 * parses it, finds the "Statistic" object and hands that to one reader for each group of sections.
 * A section that is missing leaves its fields as the caller had them, while a key missing from a
 * present section falls back to the default given at the read. Zones are appended, so a layout
 * should be read into only once.
 */
#include "game/results/StatisticLayout.h"

#include <optional>
#include <string>

#include "engine/core/KMiscTools.h"
#include "framework/util/Buffer.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"

namespace Plumo {

namespace {

using Node = JsonDocument::Node;

// A section or sub-object to read from; absent when missing or no object (then reported).
std::optional<Node> ObjectSection(const Node& parent, const std::string& key) {
  // Callers test the result in an if, so an absent section skips its whole group of fields. A
  // missing one is passed over in silence; one of the wrong type is reported with its path, since
  // that points to a mistake in the file.
  Node node = parent[key];
  if (!node.Exists()) return std::nullopt;
  if (!node.IsObject()) {
    ReportDataProblem(std::string(StatisticLayout::kFileName) + ": " + node.Path() +
                      ": not an object");
    return std::nullopt;
  }
  return node;
}

// Builds the two keys from the prefix: "ico" reads "ico_x" and "ico_y". Each coordinate falls back
// to 0 on its own.
Point ReadPoint(const Node& section, const std::string& prefix, const char* xKey = "_x",
                const char* yKey = "_y") {
  return Point(section[prefix + xKey].Int(0), section[prefix + yKey].Int(0));
}

// "x" and "y" of the section.
Point ReadXY(const Node& section) { return Point(section["x"].Int(0), section["y"].Int(0)); }

// The cel of a button within its picture; width and height also serve as the button's size on the
// opening page.
Rect ReadPictureRect(const Node& section) {
  return Rect(section["pic_x"].Int(0), section["pic_y"].Int(0), section["pic_wid"].Int(0),
              section["pic_hei"].Int(0));
}

StatisticLayout::sZone ReadZone(const Node& zone) {
  StatisticLayout::sZone out;
  out.x = zone["x"].Int(0);
  out.y = zone["y"].Int(0);
  out.wid = zone["wid"].Int(0);
  out.hei = zone["hei"].Int(0);
  out.id = zone["id"].Int(0);
  out.wind_x = zone["wind_x"].Int(0);
  out.wind_y = zone["wind_y"].Int(0);
  out.task = zone["task"].Int(0);
  return out;
}

// Zones must be numbered from Zone_1 without gaps, because the member count is the highest number
// tried: with Zone_1 and Zone_3 the count is 2 and Zone_3 is not reached. An entry that is no
// object is left out and the later ones move up, which also changes the number that picks their
// text.
void ReadZones(const Node& zones, StatisticLayout& layout) {
  const std::uint32_t count = zones.MemberCount();
  for (std::uint32_t n = 1; n <= count; ++n) {
    if (const auto zone = ObjectSection(zones, "Zone_" + std::to_string(n)))
      layout.mZones.push_back(ReadZone(*zone));
  }
}

void ReadOpeningPage(const Node& root, StatisticLayout& l) {
  if (const auto s = ObjectSection(root, "Stars_coords")) {
    l.mStarsStartX = (*s)["start_x"].Int(0);
    l.mStarsStartY = (*s)["start_y"].Int(0);
    l.mStarsDeltaX = (*s)["delta_x"].Int(0);
  }
  if (const auto s = ObjectSection(root, "Intro")) l.mIntroPos = ReadXY(*s);
  // The outer object must be there before its pictures are looked up; each picture may then be
  // missing on its own.
  if (const auto s = ObjectSection(root, "Imgs")) {
    if (const auto o = ObjectSection(*s, "star_1")) l.mIntroStarPos = ReadXY(*o);
    if (const auto o = ObjectSection(*s, "smile")) l.mIntroSmilePos = ReadXY(*o);
    if (const auto o = ObjectSection(*s, "timer")) l.mIntroTimerPos = ReadXY(*o);
  }
  if (const auto s = ObjectSection(root, "Zones")) ReadZones(*s, l);
  // Not only for the opening page: DrawClassicResult takes the title text and level number places
  // from here too.
  if (const auto s = ObjectSection(root, "Title")) {
    l.mTitleScoresPos = ReadPoint(*s, "scores_text");
    l.mTitleTasksPos = ReadPoint(*s, "task_text");
    l.mTitleTextPos = ReadPoint(*s, "text");
    l.mTitleNumberPos = ReadPoint(*s, "num_c");
  }
  if (const auto s = ObjectSection(root, "Level_score")) l.mLevelScorePos = ReadPoint(*s, "brand");
  if (const auto s = ObjectSection(root, "Smile_score")) {
    l.mSmileScorePos = ReadPoint(*s, "brand");
    l.mSmileScoreTextPos = ReadPoint(*s, "text");
  }
}

// Places for the score, smiles and total rows that BuildResultPanel sets up. "Smiles" and
// "Total_score" keep their first item's place in plain "x" and "y", the others behind a prefix.
void ReadResultLines(const Node& root, StatisticLayout& l) {
  if (const auto s = ObjectSection(root, "Score")) {
    l.mScoreIconPos = ReadPoint(*s, "ico");
    l.mScoreTextPos = ReadPoint(*s, "text");
    l.mScoreValuePos = ReadPoint(*s, "value");
    l.mScoreStarPos = ReadPoint(*s, "star");
  }
  if (const auto s = ObjectSection(root, "Smiles")) {
    l.mSmilesPos = ReadXY(*s);
    l.mSmilesCountPos = ReadPoint(*s, "text_X1");
    l.mSmilesStarPos = ReadPoint(*s, "star");
    l.mSmilesValuePos = ReadPoint(*s, "value");
  }
  if (const auto s = ObjectSection(root, "Total_score")) {
    l.mTotalPos = ReadXY(*s);
    l.mTotalValuePos = ReadPoint(*s, "value");
  }
}

void ReadGoals(const Node& root, StatisticLayout& l) {
  if (const auto s = ObjectSection(root, "Gold")) {
    l.mGoldTimePos = ReadPoint(*s, "time");
    l.mGoldScorePos = ReadPoint(*s, "brand");
  }
  if (const auto s = ObjectSection(root, "Silver")) {
    l.mSilverTimePos = ReadPoint(*s, "time");
    l.mSilverScorePos = ReadPoint(*s, "brand");
  }
  if (const auto s = ObjectSection(root, "ScPerSec")) {
    l.mScPerSecPos = ReadPoint(*s, "brand");
    l.mScPerSecTextPos = ReadPoint(*s, "text");
  }
  if (const auto s = ObjectSection(root, "BestTime")) {
    l.mBestTimeTitlePos = ReadPoint(*s, "title");
    l.mBestTimeNamePos = ReadPoint(*s, "name");
    l.mBestTimeValuePos = ReadPoint(*s, "value");
  }
  if (const auto s = ObjectSection(root, "IntroPluses")) {
    // Keys count from 1 and the array from 0, so "plus_1" fills index 0. The array's size sets how
    // many are read.
    for (std::size_t i = 0; i < l.mIntroPlusPos.size(); ++i)
      l.mIntroPlusPos[i] = ReadPoint(*s, "plus_" + std::to_string(i + 1));
  }
  if (const auto s = ObjectSection(root, "IntroCubocs")) {
    l.mIntroGoldCupPos = ReadPoint(*s, "gold");
    l.mIntroSilverCupPos = ReadPoint(*s, "silver");
  }
}

// The time and trophy rows of the result board, then the small panel and the buttons. As in the
// rows above, the picture's place is the section's plain "x" and "y".
void ReadTimeAndTrophy(const Node& root, StatisticLayout& l) {
  if (const auto s = ObjectSection(root, "Time_brand")) {
    l.mTimeBonusIconPos = ReadXY(*s);
    l.mTimeBonusTextPos = ReadPoint(*s, "text");
    l.mTimeBonusStarPos = ReadPoint(*s, "star");
    l.mTimeBonusValuePos = ReadPoint(*s, "value");
  }
  if (const auto s = ObjectSection(root, "Trophy")) {
    l.mTrophyPos = ReadXY(*s);
    l.mTrophyStarPos = ReadPoint(*s, "star");
    l.mTrophyTextPos = ReadPoint(*s, "text");
    l.mTrophyValuePos = ReadPoint(*s, "cubocValue");
  }
  if (const auto s = ObjectSection(root, "Survival")) {
    // This place serves the relax and lost pages as well, since DrawSmallPanel uses it for all
    // three.
    l.mSurvivalPos = ReadPoint(*s, "main");
    l.mSurvivalWinButtonPos = ReadPoint(*s, "win_bttn");
    l.mSurvivalOkButtonPos = ReadPoint(*s, "lose_ok_bttn");
    l.mSurvivalReplayButtonPos = ReadPoint(*s, "lose_replay_bttn");
  }
  // Button places are offsets that Statistic::Resize adds to the page origin, not screen
  // positions.
  if (const auto s = ObjectSection(root, "Button")) {
    if (const auto o = ObjectSection(*s, "Intro_button")) l.mIntroOkPos = ReadPoint(*o, "task_ok");
    if (const auto o = ObjectSection(*s, "Win")) l.mWinOkPos = ReadPoint(*o, "ok");
    if (const auto o = ObjectSection(*s, "Lose")) {
      l.mLoseOkPos = ReadPoint(*o, "ok");
      l.mLoseReplayPos = ReadPoint(*o, "replay");
    }
  }
}

}  // namespace

// Text that does not parse, or that has no "Statistic" object, leaves the layout unchanged, so
// values set beforehand act as the fallback.
void ReadStatisticLayout(const char* text, std::size_t size, StatisticLayout& layout) {
  JsonDocument document(StatisticLayout::kFileName);
  if (!document.Parse(text, size)) return;
  const auto root = ObjectSection(document.Root(), "Statistic");
  if (!root) return;
  if (const auto s = ObjectSection(*root, "coords")) {
    // These defaults apply when "coords" is present but lacks a key. Without the section the
    // origin stays as the caller set it.
    layout.mOriginX = (*s)["theX"].Int(StatisticLayout::kDefaultOriginX);
    layout.mOriginY = (*s)["theY"].Int(StatisticLayout::kDefaultOriginY);
  }
  if (const auto s = ObjectSection(*root, "big_1")) layout.mBigButtonRect = ReadPictureRect(*s);
  if (const auto s = ObjectSection(*root, "normal_1")) layout.mButtonRect = ReadPictureRect(*s);
  // The four readers fill separate fields, so their order does not matter.
  ReadOpeningPage(*root, layout);
  ReadResultLines(*root, layout);
  ReadGoals(*root, layout);
  ReadTimeAndTrophy(*root, layout);
}

void LoadStatisticLayoutFile(StatisticLayout& layout) {
  // The buffer owns the bytes that text points to, so all reading has to be finished before this
  // function returns. A file that cannot be read leaves the layout as it was.
  Buffer buffer;
  if (!ReadBufferFromFile(std::wstring(KMiscTools::getWideDataPath()) + StatisticLayout::kFile,
                          buffer))
    return;
  const char* text = reinterpret_cast<const char*>(buffer.GetDataPtr());
  // An empty buffer may hand out a null pointer; the empty string gives the parser a valid one in
  // its place.
  ReadStatisticLayout(text ? text : "", static_cast<std::size_t>(buffer.GetDataLen()), layout);
}

}  // namespace Plumo

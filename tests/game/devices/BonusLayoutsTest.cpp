// The three bonus layout readers from memory: absent keys and roots, values of the wrong kind,
// the panel's icon offsets, and text that is not JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/devices/bonus_ui/BonusLayouts.h"

namespace {

using gameSystem::BonusDrawerLayout;
using gameSystem::BonusIconOffset;

bool readDrawer(const std::string& text, BonusDrawerLayout& layout,
                std::vector<BonusIconOffset>& offsets) {
  return gameSystem::ReadBonusDrawerLayout(text.data(), text.size(), layout, offsets);
}

TEST(BonusLayouts, ThePanelsFileByCase) {
  // The numbers tell three outcomes apart: 7 is the value set before the read and so means
  // untouched, 1 is the default for an absent or wrong value, and anything else came from the
  // text.
  struct Case {
    std::string text;
    bool parsed;
    int positionX, velocity;
    std::vector<BonusIconOffset> offsets;
    std::size_t problems;
  };
  const Case cases[] = {
      {R"({"Other": {}})", true, 7, 7, {}, 0},  // no root: everything kept, offsets emptied
      {R"({"BonusDrawer": null})", true, 7, 7, {}, 0},
      {R"({"BonusDrawer": {}})", true, 1, 1, {}, 0},
      {R"({"BonusDrawer": {"position_x": 302, "goDownAnimVelocity": 8}})", true, 302, 8, {}, 0},
      {R"({"BonusDrawer": {"position_x": "302", "goDownAnimVelocity": [8]}})", true, 1, 1, {}, 2},
      {R"({"BonusDrawer": {"bonuses_offset": {"0": [3, 4], "1": [5]}}})",
       true,
       1,
       1,
       {{3, 4}, {5, 0}},
       0},
      // Members are taken by number: a gap reads (0, 0), names past the count are not read.
      {R"({"BonusDrawer": {"bonuses_offset": {"0": [1, 2], "2": [3, 4]}}})",
       true,
       1,
       1,
       {{1, 2}, {0, 0}},
       0},
      {R"({"BonusDrawer": {"bonuses_offset": {"0": ["x", 2]}}})", true, 1, 1, {{0, 2}}, 1},
      {R"({"BonusDrawer": {"bonuses_offset": [[1, 2]]}})", true, 1, 1, {}, 1},
      {"// comment\n{\"BonusDrawer\": {\"position_x\": 2.9}}", true, 2, 1, {}, 0},
      {"{ broken", false, 7, 7, {{9, 9}}, 1},
      {"", false, 7, 7, {{9, 9}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BonusDrawerLayout layout;
    layout.position_x = 7;
    layout.goDownAnimVelocity = 7;
    // An entry no case supplies. Text that parses replaces or empties the list, while text that
    // does not parse must leave this entry in place.
    std::vector<BonusIconOffset> offsets{{9, 9}};
    // Drained before the read, so that the count below covers this case alone.
    Plumo::TakeDataProblems();
    EXPECT_EQ(readDrawer(c.text, layout, offsets), c.parsed);
    EXPECT_EQ(layout.position_x, c.positionX);
    EXPECT_EQ(layout.goDownAnimVelocity, c.velocity);
    EXPECT_EQ(offsets, c.offsets);
    const std::vector<std::string> problems = Plumo::TakeDataProblems();
    // Each wrong value adds its own problem: the text "302" and the array [8] in one file make
    // two, and both fields read 1.
    EXPECT_EQ(problems.size(), c.problems);
    for (const std::string& problem : problems)
      EXPECT_EQ(problem.rfind("bonusDrawer.json: ", 0), 0u) << problem;
  }
}

TEST(BonusLayouts, AWrongValueIsNamedByFileAndKey) {
  gameSystem::BonusSelectorLayout layout;
  const std::string text = R"({"bonusSelector": {"okButton_x": "left", "sliderY": 60}})";
  Plumo::TakeDataProblems();
  // A value of the wrong kind is not a parse failure: the reader still returns true, and the keys
  // around the wrong one are read.
  ASSERT_TRUE(gameSystem::ReadBonusSelectorLayout(text.data(), text.size(), layout));
  // "left" is no number, so the field gets the default 1, while sliderY beside it keeps its 60.
  EXPECT_EQ(layout.okButton_x, 1);
  EXPECT_EQ(layout.sliderY, 60);
  const std::vector<std::string> problems = Plumo::TakeDataProblems();
  ASSERT_EQ(problems.size(), 1u);
  // The message is searched for its parts, which leaves its exact wording open.
  EXPECT_NE(problems[0].find("bonusSelector.json"), std::string::npos);
  EXPECT_NE(problems[0].find("okButton_x"), std::string::npos);
}

TEST(BonusLayouts, TheWindowAndListFilesByCase) {
  // Each row feeds two readers with matching faults, so one expected result serves both. Again 7
  // means untouched, 1 the default and 225 read from the text. In the third row the list's key
  // lacks its first t, so the real key is absent and reads 1.
  struct Case {
    std::string selector, item;
    bool parsed;
    int value;  // okButton_x and the passive rectangle's height
  };
  const Case cases[] = {
      {R"({"bonusSelector": {"okButton_x": 225}})",
       R"({"bonusSelectorItem": {"ttabBonusisPassiveRectH": 225}})", true, 225},
      // The panel's spelling of the root is not the window's.
      {R"({"BonusSelector": {"okButton_x": 225}})",
       R"({"BonusSelectorItem": {"ttabBonusisPassiveRectH": 225}})", true, 7},
      {R"({"bonusSelector": {}})", R"({"bonusSelectorItem": {"tabBonusisPassiveRectH": 5}})", true,
       1},
      {R"({"bonusSelector": {"okButton_x": true}})",
       R"({"bonusSelectorItem": {"ttabBonusisPassiveRectH": true}})", true, 1},
      {"[", "nul", false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    // Both layouts start at 7, which differs from the default 1, so a root that was not found can
    // be told from a root without the key.
    gameSystem::BonusSelectorLayout window;
    window.okButton_x = 7;
    gameSystem::BonusSelectorItemLayout list;
    list.ttabBonusisPassiveRectH = 7;
    // The last row gives text that is not JSON to both readers, and both must return false and
    // keep the 7.
    EXPECT_EQ(gameSystem::ReadBonusSelectorLayout(c.selector.data(), c.selector.size(), window),
              c.parsed);
    EXPECT_EQ(gameSystem::ReadBonusSelectorItemLayout(c.item.data(), c.item.size(), list),
              c.parsed);
    EXPECT_EQ(window.okButton_x, c.value);
    EXPECT_EQ(list.ttabBonusisPassiveRectH, c.value);
  }
  // The problems are not checked here, but they are drained so that they do not reach a later
  // test.
  Plumo::TakeDataProblems();
}

}  // namespace

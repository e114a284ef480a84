// options.json and pausemenu.json: defaults, single keys, comments, the swapped pause-menu
// sections with their minus 50, and bad input that leaves the defaults with a reported problem.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/DataLog.h"
#include "game/menus/OptionsLayout.h"
#include "game/menus/PauseMenuLayout.h"

namespace {

// Fills the caller's layout in place and returns the reader's verdict, so a test that wants to see
// defaults has to hand in a fresh layout.
bool readOptions(const std::string& text, Plumo::OptionsLayout& layout) {
  return Plumo::ReadOptionsLayout(text.data(), text.size(), layout);
}

TEST(OptionsLayoutFile, DefaultsSingleKeysAndComments) {
  // Empties the shared problem log first, so the emptiness check at the end of the test judges
  // only the reads made here.
  Plumo::TakeDataProblems();
  Plumo::OptionsLayout layout;
  ASSERT_TRUE(readOptions(R"({"Options": {"coords": {}}})", layout));
  EXPECT_EQ(layout.origin.x, 140);
  EXPECT_EQ(layout.origin.y, 120);
  EXPECT_EQ(layout.music.x, 0);

  layout = Plumo::OptionsLayout();
  ASSERT_TRUE(readOptions(R"({"Options": {"Sliders": {"music_x": 50}}})", layout));
  EXPECT_EQ(layout.music.x, 50);
  // With music_x as the only key given, the other eleven slider numbers have to stay at 0 and the
  // origin at its default.
  for (const int v : {layout.music.y, layout.music.width, layout.music.height, layout.sound.x,
                      layout.sound.y, layout.sound.width, layout.sound.height, layout.voice.x,
                      layout.voice.y, layout.voice.width, layout.voice.height})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(layout.origin.x, 140);

  layout = Plumo::OptionsLayout();
  ASSERT_TRUE(readOptions("// ours\n{\"Options\": {/* x */ \"Button\": {\"but_x\": 7}}}", layout));
  EXPECT_EQ(layout.ok.x, 7);
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST(OptionsLayoutFile, BadInputKeepsTheDefaults) {
  // The texts go from no JSON at all to values of a wrong type or beyond int range (1e300). The
  // last has a good theX of 5 ahead of a bad but_y: the origin must still be 140, so a failed read
  // may not leave half its values behind.
  const char* cases[] = {
      "",
      "{",
      "{}",
      R"({"Options": []})",
      R"({"Options": {"Sliders": [1]}})",
      R"({"Options": {"coords": {"theX": "left"}}})",
      R"({"Options": {"coords": {"theX": 1e300}}})",
      R"({"Options": {"coords": {"theX": 5}, "Button": {"but_y": [2]}}})",
  };
  for (const char* text : cases) {
    Plumo::TakeDataProblems();
    Plumo::OptionsLayout layout;
    // The inner check sits inside EXPECT_NO_THROW, so an exception counts as a failure of this
    // text and the loop goes on to the next.
    EXPECT_NO_THROW(EXPECT_FALSE(readOptions(text, layout))) << text;
    EXPECT_EQ(layout.origin.x, 140) << text;
    EXPECT_EQ(layout.origin.y, 120) << text;
    EXPECT_EQ(layout.ok.y, 0) << text;
    EXPECT_FALSE(Plumo::TakeDataProblems().empty()) << text;
  }
  Plumo::OptionsLayout layout;
  EXPECT_FALSE(Plumo::LoadOptionsLayout(L"/nonexistent/options.json", layout));
  EXPECT_EQ(layout.origin.x, 140);
}

TEST(PauseMenuLayoutFile, SwappedSectionsAndTheRaisedRows) {
  Plumo::TakeDataProblems();
  // The file's Help section feeds the options button and its picture, and its Options section
  // feeds the help button. Keep the crossing in mind when changing a number here.
  const std::string text = R"({"PauseMenu": {
      "coords": {"theX": 10, "theY": 20},
      "Help": {"x": 5, "y": 300, "pic_x": 1, "pic_y": 2, "pic_wid": 96, "pic_hei": 97},
      "Options": {"x": 6, "y": 300},
      "Restart": {"x": 7},
      "helpText": {"dx": 118, "dy": 420},
      "Big_1": {"pic_x": 4, "pic_y": 4, "pic_wid": 200, "pic_hei": 60}}})";
  Plumo::PauseMenuLayout layout;
  ASSERT_TRUE(Plumo::ReadPauseMenuLayout(text.data(), text.size(), layout));
  EXPECT_EQ(layout.optionsButton.x, 5);
  // 300 in the file less 50 gives 250. The help button below keeps its 300, so the raise does not
  // apply to each row.
  EXPECT_EQ(layout.optionsButton.y, 250);
  EXPECT_EQ(layout.optionsPicture.height, 97);
  EXPECT_EQ(layout.helpButton.y, 300);
  EXPECT_EQ(layout.restartButton.y, -50);  // present without a y
  // helpText's dy of 420 less 50.
  EXPECT_EQ(layout.optionsLabel.y, 370);
  EXPECT_EQ(layout.restartLabel.y, 0);  // absent section
  EXPECT_EQ(layout.big.width, 200);
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());

  // The y of -2147483640 fits an int32 by itself, but taking 50 off would pass the lowest value,
  // -2147483648, so the read has to fail.
  const char* bad[] = {"", "{}", R"({"PauseMenu": {"Help": {"y": -2147483640}}})",
                       R"({"PauseMenu": {"Exit": {"x": true, "y": "2"}}})"};
  for (const char* t : bad) {
    Plumo::PauseMenuLayout zero;
    EXPECT_FALSE(Plumo::ReadPauseMenuLayout(t, std::strlen(t), zero)) << t;
    EXPECT_EQ(zero.optionsButton.y, 0) << t;
    EXPECT_EQ(zero.exit.y, 0) << t;
    // Taking the problems also empties the log for the next text.
    EXPECT_FALSE(Plumo::TakeDataProblems().empty()) << t;
  }
}

}  // namespace

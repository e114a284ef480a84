// pausemenusure.json: every key in place, a missing key as 0, comments, and bad input that keeps
// the dialog's defaults with a problem in the data log and nothing thrown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data/DataLog.h"
#include "game/menus/PauseMenuSureLayout.h"
#include "game/menus/notices/DialogLayout.h"

namespace {

// The places start at -100 and -1000 rather than 0, so a field the reader set to 0 for a missing
// key can be told from one it never touched.
GameScreens::DialogLayout Defaults() {
  GameScreens::DialogLayout layout;
  layout.x = layout.y = -100;
  layout.okX = layout.okY = layout.cancelX = layout.cancelY = -1000;
  return layout;
}

// Puts the ten numbers in a fixed order, so whole layouts can be compared at once.
std::vector<int> Fields(const GameScreens::DialogLayout& l) {
  return {l.x, l.y, l.titleX, l.titleY, l.textX, l.textY, l.okX, l.okY, l.cancelX, l.cancelY};
}

TEST(PauseMenuSureLayout, ReadsEveryKeyAndAMissingKeyAsZero) {
  Plumo::TakeDataProblems();
  // 221.9 is cut to 221, not rounded. but_cancel_y is left out and has to become 0, not keep its
  // -1000.
  const std::string text = R"({
    // our own layout
    "PauseMenuSure": {"Sure": {"x": 306, "y": 234, "title_x": 206, "title_y": 17,
      "text_x": 44, "text_y": 65, "but_ok_x": 48, "but_ok_y": 248, "but_cancel_x": 221.9}}})";
  GameScreens::DialogLayout layout = Defaults();
  EXPECT_TRUE(Plumo::ReadPauseMenuSureLayout(text.data(), text.size(), layout));
  EXPECT_EQ(Fields(layout), (std::vector<int>{306, 234, 206, 17, 44, 65, 48, 248, 221, 0}));
  EXPECT_TRUE(Plumo::TakeDataProblems().empty());
}

TEST(PauseMenuSureLayout, BadInputKeepsTheDefaultsAndIsReported) {
  // A missing section is an error, though a missing key is not. In the text with "left" the good y
  // of 3 must not get through either. -3000000000 lies below the lowest int32, -2147483648.
  const char* cases[] = {
      "",
      "{",
      "[1, 2]",
      "{}",
      R"({"PauseMenuSure": 5})",
      R"({"PauseMenuSure": {}})",
      R"({"PauseMenuSure": {"Sure": [1, 2]}})",
      R"({"PauseMenuSure": {"Sure": {"x": "left", "y": 3}}})",
      R"({"PauseMenuSure": {"Sure": {"x": 1e300}}})",
      R"({"PauseMenuSure": {"Sure": {"y": -3000000000}}})",
      R"({"PauseMenuSure": {"Sure": {"but_ok_x": {"a": 1}}}})",
  };
  for (const char* text : cases) {
    Plumo::TakeDataProblems();
    GameScreens::DialogLayout layout = Defaults();
    EXPECT_NO_THROW(EXPECT_FALSE(Plumo::ReadPauseMenuSureLayout(text, std::strlen(text), layout)))
        << text;
    // Compares all ten fields, so a layout filled in part before the error would fail.
    EXPECT_EQ(Fields(layout), Fields(Defaults())) << text;
    EXPECT_FALSE(Plumo::TakeDataProblems().empty()) << text;
  }
  GameScreens::DialogLayout layout = Defaults();
  EXPECT_FALSE(Plumo::LoadPauseMenuSureLayout(L"/nonexistent/pausemenusure.json", layout));
  EXPECT_EQ(Fields(layout), Fields(Defaults()));
  // The loop's last check emptied the log, so the problem found here comes from the missing file.
  EXPECT_FALSE(Plumo::TakeDataProblems().empty());
}

}  // namespace

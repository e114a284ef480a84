// The shipped tutorial.json against the map: every message the map answers belongs to exactly one
// step of its tutorial, the steps the map goes to exist once, and every arrow of the map's steps
// ends on what it points at. Where the rectangles lie over the map and the bonus panel is checked
// by the scripted first visits, on the real screens.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/tutorial/tutorial.h"

namespace {

using gameSystem::tutorial;

// The tutorial's arrow picture runs this far from its tail (the turning point) to its tip.
constexpr float kArrowLength = 114.0f;
// How far the tip of an arrow without a rectangle may end from its destination.
constexpr float kTipSlack = 16.0f;

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsMapGroup(const std::string& group) {
  return group == "MAP_FIRST_TUTORIAL" || group == "MAP_SECOND_TUTORIAL";
}

class MapTutorialContentTest : public ::testing::Test {
 protected:
  void SetUp() override { mLesson.LoadFromText(ReadSource("data/properties/tutorial.json")); }

  tutorial mLesson;
};

TEST_F(MapTutorialContentTest, EveryMapMessageBelongsToOneStepOfItsTutorial) {
  const std::map<std::string, std::string> messages = {
      {"MAP_FIRST_HELLO_BUTTON_CLICKED", "MAP_FIRST_TUTORIAL"},
      {"MAP_FIRST_THIS_IS_YOUR_STARS_BUTTON_CLICK", "MAP_FIRST_TUTORIAL"},
      {"MAP_FIRST_CLICK_HERE_TO_START_PLAYING_RECT_CLICK", "MAP_FIRST_TUTORIAL"},
      {"MAP_FIRST_CLICK_HERE_TO_START_CLICK_BUTTON_MESSAGE", "MAP_FIRST_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_INTRO_BUTTON_MESSAGE", "MAP_SECOND_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_YOU_CAN_SELECT_BONUS_INFO_BUTTON_MESSAGE", "MAP_SECOND_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_CLICK_ON_SHOW_BUTTON_RECT_MESSAGE", "MAP_SECOND_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_CLICK_ON_EMPTY_SLOT_RECT_MESSAGE", "MAP_SECOND_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_SELECT_BONUS_RECT_MESSAGE", "MAP_SECOND_TUTORIAL"},
      {"MAP_SECOND_TUTORIAL_COMPLETE_BUTTON_MESSAGE", "MAP_SECOND_TUTORIAL"}};
  for (const auto& [message, group] : messages) {
    std::vector<const tutorial::Step*> senders;
    for (const auto& step : mLesson.steps) {
      const bool button =
          step->window && step->window->haveButton && step->window->buttonMessage == message;
      const bool rect = step->haveRect && step->OnClickMessage == message;
      if (button || rect) senders.push_back(step.get());
    }
    ASSERT_EQ(senders.size(), 1u) << message;
    EXPECT_EQ(senders[0]->group, group) << message;
  }
  // The steps the map goes to by name.
  for (const char* name : {"MAP_FIRST_HELLO", "MAP_FIRST_THIS_IS_YOUR_STARS",
                           "MAP_FIRST_CLICK_HERE_TO_START_PLAYING", "MAP_SECOND_TUTORIAL_INTRO"}) {
    int count = 0;
    for (const auto& step : mLesson.steps) count += step->name == name ? 1 : 0;
    EXPECT_EQ(count, 1) << name;
  }
}

TEST_F(MapTutorialContentTest, EveryArrowEndsOnWhatItPointsAt) {
  int arrows = 0;
  for (const auto& step : mLesson.steps) {
    if (!IsMapGroup(step->group) || !step->window || !step->window->haveArrow) continue;
    SCOPED_TRACE(step->name);
    ++arrows;
    const tutorial::StepWindow& w = *step->window;
    // The settled window's arrow turns about its tail and points at the destination.
    const float tailX = w.posX + w.arrowX, tailY = w.posY + w.arrowY;
    const float dx = w.arrowDestX - tailX, dy = w.arrowDestY - tailY;
    const float length = std::sqrt(dx * dx + dy * dy);
    ASSERT_GT(length, 0.0f);
    // The drawer turns the arrow by the side of the window's left edge the destination lies on;
    // a destination on the other side of the tail would have it point away.
    if (dx != 0.0f) {
      EXPECT_EQ(dx < 0.0f, w.arrowDestX <= w.posX) << "the arrow points away";
    }
    const float tipX = tailX + dx / length * kArrowLength;
    const float tipY = tailY + dy / length * kArrowLength;
    if (step->haveRect) {
      const tutorial::Rect& r = step->clickingRect;
      EXPECT_TRUE(r.Contains(static_cast<int>(w.arrowDestX), static_cast<int>(w.arrowDestY)))
          << "destination (" << w.arrowDestX << ", " << w.arrowDestY << ") off the rectangle";
      EXPECT_TRUE(r.Contains(static_cast<int>(tipX), static_cast<int>(tipY)))
          << "tip (" << tipX << ", " << tipY << ") off the rectangle (" << r.x << ", " << r.y
          << ", " << r.width << ", " << r.height << ")";
    } else {
      EXPECT_LE(std::hypot(tipX - w.arrowDestX, tipY - w.arrowDestY), kTipSlack)
          << "tip (" << tipX << ", " << tipY << ")";
    }
  }
  EXPECT_EQ(arrows, 5);
}

}  // namespace

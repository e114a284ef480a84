// The shipped tutorial.json against the level's code: every message the level answers belongs to
// exactly one step of its part, the steps the code names exist once, and every window has its
// text in the default properties.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/club/TGame.h"
#include "game/tutorial/tutorial.h"

namespace {

using gameSystem::tutorial;

// The path is taken from the VANTOREL_SOURCE_DIR macro, so the result does not depend on the
// working directory. A file that cannot be opened gives an empty string here; the failure shows
// later, when LoadFromText throws on empty text or a search in it finds nothing.
std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The default properties' text of the id, lower-cased; "" when there is none.
std::string LowerText(const std::string& texts, const std::string& id) {
  // The tag has to match exactly: id is the sole attribute and is followed at once by ">". An
  // entry written any other way counts as having no text.
  const std::string open = "<String id=\"" + id + "\">";
  const std::size_t at = texts.find(open);
  if (at == std::string::npos) return "";
  const std::size_t from = at + open.size();
  // The length runs from the end of the opening tag to the next closing tag. Without a closing tag
  // the length is huge and substr cuts it at the end of the file.
  std::string text = texts.substr(from, texts.find("</String>", from) - from);
  // Letters outside A to Z keep their bytes, so multi-byte characters survive and the locale plays
  // no part.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Each test loads its own tutorial object and leaves tutorial::Instance() alone, so nothing
// carries over. A missing or malformed json throws in SetUp and fails the test before its body
// runs.
class TutorialContentTest : public ::testing::Test {
 protected:
  void SetUp() override { mLesson.LoadFromText(ReadSource("data/properties/tutorial.json")); }

  // The steps of the group that send the message, by click, move or OK.
  std::vector<const tutorial::Step*> Senders(const std::string& message) const {
    // The pointers are borrowed from mLesson.steps and are good until the lesson is reloaded. A
    // step is added once even if both its click and its OK send the message, so the size counts
    // steps.
    std::vector<const tutorial::Step*> found;
    for (const auto& step : mLesson.steps) {
      // A step may have no window, hence the null check first. The message of a window without a
      // button does not count, since no OK could send it.
      const bool ok =
          step->window && step->window->haveButton && step->window->buttonMessage == message;
      if (step->OnClickMessage == message || ok) found.push_back(step.get());
    }
    return found;
  }

  tutorial mLesson;
};

TEST_F(TutorialContentTest, EveryLevelMessageBelongsToOneStepOfItsPart) {
  // Keyed by group, with the messages expected in it. The list is kept by hand: a message the
  // level newly answers is checked here after it has been added.
  const std::map<std::string, std::vector<std::string>> messages = {
      {"GAME_FIRST_TUTORIAL",
       {"GAME_FIRST_CLICK_ON_CLIENT_AT_ARTICLE_RECT_MESSAGE",
        "GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK_RECT_MESSAGE",
        "GAME_FIRST_TUTORIAL_CLIENT_CANT_TRAIN_WITHOUT_HELP_INFO_BUTTON_CLICK",
        "GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON_RECT_MESSAGE",
        "GAME_FIRST_TUTORIAL_CLICK_CLIENT_TO_SHOWER_RECT_MESSAGE",
        "GAME_FIRST_TUTORIAL_COMPLETE_BUTTON_MESSAGE"}},
      {"GAME_SECOND_TUTORIAL",
       {"GAME_SECOND_TUTORIAL_BONUS_PRESENT_BUTTON_MESSAGE",
        "GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT_ON_ARTICLE_RECT_MESSAGE",
        "GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING_RECT_MESSAGE",
        "GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK_TO_PUT_CLIENT_RECT_MESSAGE",
        "GAME_SECOND_TUTORIAL_CLIENT_NEED_SAME_DEVICE_INFO_BUTTON_MESSAGE",
        "GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT_AT_ARTICLE_RECT_MESSAGE",
        "GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR_RECT_MESSAGE",
        "GAME_SECOND_TUTORIAL_RELAX_CHAIR_INFORMATION_BUTTON_MESSAGE",
        "GAME_SECOND_TUTORIAL_FAN_CHARGE_COMPLETE_POPUP_BUTTON_MESSAGE"}},
      {"GAME_THIRD_TUTORIAL",
       {"GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP_BUTTON_CLICK",
        "GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_START_COOKING_RECT_MESSAGE",
        "GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT_RECT_MESSAGE",
        "GAME_THIRD_TUTORIAL_COMPLETE_BUTTON_MESSAGE"}},
      {"GAME_FOURTH_TUTORIAL",
       {"GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION_BUTTON_CLICK",
        "GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_RECT_MESSAGE",
        "GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION_BUTTON_CLICK",
        "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_BUTTON_CLICK",
        "GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED_RECT_MESSAGE"}},
      {"GAME_FIFTH_TUTORIAL",
       {"GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY_BUTTON_MESSAGE",
        "GAME_FIFTH_TUTORIAL_BUT_MONEY_NOT_ENOUGHT_BUTTON_MESSAGE",
        "GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT_BUTTON_MESSAGE",
        "GAME_FIFTH_TUTORIAL_MONEY_ENOUGHT_RECT_MESSAGE",
        "GAME_FIFTH_TUTORIAL_COMPLETE_BUTTON_MESSAGE"}}};
  for (const auto& [group, list] : messages) {
    for (const std::string& message : list) {
      const auto senders = Senders(message);
      // The test has to stop on a wrong count, because senders[0] on the next line does not exist
      // when nobody sends the message.
      ASSERT_EQ(senders.size(), 1u) << message;
      EXPECT_EQ(senders[0]->group, group) << message;
    }
  }
}

TEST_F(TutorialContentTest, StepsTheCodeNamesExistOnce) {
  // Names are compared whole and with their case. GoToStep stays where it is for an unknown name
  // and takes the last of several equal ones, so a misspelt or doubled name would send the lesson
  // to the wrong place without an error.
  const char* named[] = {"GAME_FIRST_TUTORIAL_WAIT_CUSTOMER",
                         "GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER",
                         "GAME_SECOND_TUTORIAL_BONUS_PRESENT",
                         "GAME_SECOND_TUTORIAL_WAIT_CUSTOMER",
                         "GAME_THIRD_TUTORIAL_JUICE_INFORMATION_POPUP",
                         "GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT",
                         "GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION",
                         "GAME_FIFTH_TUTORIAL_THIS_TASK_NEED_MONEY",
                         "GameWaitForCustomerThirdTutor",
                         "GameWaitForCustomerOnRunningTrackThird",
                         "GameWaitForCustomerOnDeviceJuice",
                         "WaitingStaffBuyingCompleted",
                         "STATISTIC_FIRST_TUTORIAL_INTRO",
                         "STATISTIC_FIRST_TUTORIAL_MOUSE_OVER",
                         "STATISTIC_FIRST_TUTORIAL_MOVE_OUT",
                         "STATISTIC_FIRST_TUTORIAL_BEST_SCORE"};
  for (const char* name : named) {
    int count = 0;
    for (const auto& step : mLesson.steps) count += step->name == name ? 1 : 0;
    EXPECT_EQ(count, 1) << name;
  }
  // Left out on purpose: they would stall their parts.
  for (const auto& step : mLesson.steps) {
    EXPECT_NE(step->name, "GameSecondTutorialComplete");
    EXPECT_NE(step->name, "ClickOnWalkingTrackToStaffComing");
  }
}

TEST_F(TutorialContentTest, WindowsHaveTextsAndRectanglesLieOnTheScreen) {
  const std::string texts = ReadSource("data/properties/default.xml");
  std::set<int> uids;
  for (const auto& step : mLesson.steps) {
    // insert reports false for a uid already seen. Two steps with the same uid would share one
    // text, because the key below is built from it.
    EXPECT_TRUE(uids.insert(step->uid).second) << step->uid;
    if (step->window) {
      // The quotes are part of the key: without the closing one, uid 1 would also be found inside
      // "Tutorial.Text_12".
      const std::string key = "\"Tutorial.Text_" + std::to_string(step->uid) + "\"";
      EXPECT_NE(texts.find(key), std::string::npos) << step->name;
    }
    if (step->haveRect) {
      const auto& r = step->clickingRect;
      // The rectangle may touch the right and bottom edges: x 1000 with width 24 passes, width 25
      // does not. Asking for a positive size also catches a clickingRect with too few numbers,
      // whose missing ones are read as 0.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= 1024 &&
                  r.y + r.height <= 768)
          << step->name;
    }
  }
}

// A step that asks the player to rest the pointer somewhere must answer that while it is up:
// with a pointer rectangle over what its words name, or by saying the hints come after the lesson
// (the trophy hall keeps its bonus windows closed while its lesson runs).
TEST_F(TutorialContentTest, PointingStepsNameWhatAnswersWhileTheyAreUp) {
  const std::string texts = ReadSource("data/properties/default.xml");
  const std::string afterwards = "once this lesson is over";
  int pointing = 0;
  for (const auto& step : mLesson.steps) {
    if (!step->window) continue;
    // Lower-casing lets one search find the phrases at the start of a sentence as well as within
    // it.
    const std::string text = LowerText(texts, "Tutorial.Text_" + std::to_string(step->uid));
    if (text.find("rest the mouse") == std::string::npos &&
        text.find("point at") == std::string::npos)
      continue;
    ++pointing;
    // A rectangle that answers clicks alone is not enough; resting the pointer needs a move
    // message too.
    const bool answers = step->haveRect && !step->OnMouseMoveMessage.empty();
    EXPECT_TRUE(answers || text.find(afterwards) != std::string::npos) << step->name;
    // In this group a rectangle does not replace the wording, so the text is required even when
    // answers is true.
    if (step->group == "MAP_SECOND_TUTORIAL") {
      EXPECT_NE(text.find(afterwards), std::string::npos) << step->name;
    }
  }
  // Guards the search itself: if a text were reworded so that neither phrase matched, its step
  // would be passed over and the checks above would hold for nothing. Another pointing step has to
  // raise this number.
  EXPECT_EQ(pointing, 2);
  // The result page's pointer step covers the score heading under its arrow and names it.
  for (const auto& step : mLesson.steps) {
    if (step->name != "STATISTIC_FIRST_TUTORIAL_MOUSE_OVER") continue;
    const std::string text = LowerText(texts, "Tutorial.Text_" + std::to_string(step->uid));
    // The expected words come from the heading's own text: a title of "Scores" asks for "scores
    // heading". Renaming the heading therefore means changing the lesson's text with it.
    EXPECT_NE(text.find(LowerText(texts, "IDS_STATISTIC_TITLE_SCORES") + " heading"),
              std::string::npos)
        << text;
    // Stops here without a window, since the next line reads through the pointer.
    ASSERT_TRUE(step->window && step->window->haveArrow);
    EXPECT_TRUE(step->clickingRect.Contains(static_cast<int>(step->window->arrowDestX),
                                            static_cast<int>(step->window->arrowDestY)));
  }
}

}  // namespace

// The profile chooser on the game window of an X display of the test's own, read back: the list
// ticks the check box of the selected profile on a plate centred on each name, and the name entry
// shows a field with the typed text, clear of the field's edge. The frames go to
// build/review/menus/.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "game/data/Profile.h"
#include "game/menus/accounts/Accounts.h"
#include "game/shell/TweenEffect.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/support/FramePng.h"
#include "tests/support/PngPixels.h"
#include "tests/support/RectChecks.h"
#include "tests/support/RunConditions.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/VirtualDisplay.h"

namespace chooserreview {
namespace {

using startuptest::FreshStart;
using startuptest::Harness;
using startuptest::kWidth;
using Frame = std::vector<std::uint32_t>;

struct NoListener : GameTheater::StageListener {
  void OnActorClosed(std::wstring, std::int32_t) override {}
};

int red(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int brightness(std::uint32_t p) { return red(p) + green(p) + blue(p); }
int distance(std::uint32_t a, std::uint32_t b) {
  return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b));
}

// Pixels between the name field's left edge and its text.
constexpr int kFieldPadding = 8;

struct Box {
  int x, y, width, height;
};

// Pixels that differ clearly between a box of one frame and a box of the same size of another.
int differingPixels(const Frame& a, const Box& boxA, const Frame& b, const Box& boxB) {
  int differing = 0;
  for (int y = 0; y < boxA.height; ++y)
    for (int x = 0; x < boxA.width; ++x) {
      const auto pa = a[static_cast<std::size_t>((boxA.y + y) * kWidth + boxA.x + x)];
      const auto pb = b[static_cast<std::size_t>((boxB.y + y) * kWidth + boxB.x + x)];
      differing += distance(pa, pb) > 90 ? 1 : 0;
    }
  return differing;
}

class ProfileChooserReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::underAddressSanitizer())
      GTEST_SKIP() << "minutes of drawing under the sanitizers; the chooser's tests cover it";
    if (!testsupport::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(Display().running()) << "Xvfb did not start";
    mDisplayVariable = std::make_unique<testsupport::DisplayVariable>(Display().name());
    testsupport::AppHarnessOptions options;
    options.dataTree = VANTOREL_DATA_DIR;
    mHarness = std::make_unique<Harness>(options);
    ASSERT_TRUE(mHarness->hasDisplay());
    ASSERT_TRUE(mHarness->initResult());
    mHarness->setPresentTime(std::int64_t{8} * 10'000'000);
    ASSERT_TRUE(StepUntilTop(L"TitleScreen", 600));
    ASSERT_TRUE(mHarness->finishLoading());
    ASSERT_TRUE(StepUntilTop(L"MainMenu", 800));
    // Three players; Bob plays.
    GamePlay::Profile& store = GamePlay::Profile::Instance();
    for (const wchar_t* name : {L"Ann", L"Bob", L"Zo\u00EB"}) ASSERT_TRUE(store.AddUser(name));
    ASSERT_TRUE(store.LoadUser(L"Bob"));
    mChooser = new Plumo::Accounts();
    startuptest::stage().ShowActor(L"Accounts", mChooser, &mListener, false,
                                   GameTheater::Stage::kNoTransition);
    mHarness->runFor(1200);
  }
  void TearDown() override {
    mHarness.reset();
    mDisplayVariable.reset();
  }

  // One server for the program's life: the window system's client library keeps its
  // connection after the window goes.
  static const testsupport::VirtualDisplay& Display() {
    static const testsupport::VirtualDisplay display(1024, 768);
    return display;
  }

  bool StepUntilTop(const std::wstring& name, int limit) {
    const auto& actors = startuptest::stage().GetActors();
    for (int i = 0; i < limit; ++i) {
      if (!actors.empty() && actors.back().GetName() == name) return true;
      mHarness->step();
    }
    return false;
  }
  Frame Review(const std::string& name) {
    mHarness->step();
    Frame frame = mHarness->frame();
    const std::string folder =
        testsupport::reviewFolder(std::string(VANTOREL_DATA_DIR) + "/../review/menus");
    EXPECT_TRUE(testsupport::saveFramePng(frame, kWidth, startuptest::kHeight,
                                          folder + "/" + name + ".png"));
    return frame;
  }
  void ClickMiddleOf(const Plumo::Widget& w) {
    mHarness->click(w.mX + w.mWidth / 2, w.mY + w.mHeight / 2);
    mHarness->runFor(1200);
  }
  // Where the tick of a list row goes.
  Box TickPlace(int row) const {
    const GameScreens::AccountsLayout& l = mChooser->mLayout;
    const auto oy =
        static_cast<int>(mChooser->mProfilesWindow->mChannels[TweenEffect::kOffsetY].mValue);
    return {l.listX + l.profilesX - 21 + 281, l.listY + oy + l.profilesY - 26 + l.rowStep * row + 2,
            32, 32};
  }

  // Each name of the list stands in the middle of its row's plate.
  void ExpectNamesInTheMiddleOfTheirRows(const Frame& frame) {
    const Plumo::ListWidget& list = *mChooser->mUserList;
    const GameScreens::AccountsLayout& l = mChooser->mLayout;
    const auto oy =
        static_cast<int>(mChooser->mProfilesWindow->mChannels[TweenEffect::kOffsetY].mValue);
    const int plateX = l.listX + l.profilesX - 21;
    // The row's plate: the rows of its picture that hold a pixel of some opacity.
    Plumo::PlumoImage& plate = *mChooser->mTickBgImage.Get();
    const testsupport::PngPixels picture =
        testsupport::LoadPngPixels(std::string(VANTOREL_DATA_DIR) + "/accounts/tick_bg.png");
    EXPECT_EQ(picture.width, plate.GetWidth());
    const Plumo::Rect face = testsupport::BoundsWhere(
        picture.width, picture.height, [&](int x, int y) { return (picture.At(x, y) >> 24) > 16; },
        0, 0);
    for (int row = 0; row < static_cast<int>(list.mLines.size()); ++row) {
      const int top = l.listY + oy + l.profilesY - 26 + l.rowStep * row;
      // The name's white letters, left of the check box.
      const Plumo::Rect name = testsupport::BoundsWhere(
          270, l.rowStep,
          [&](int x, int y) {
            return brightness(
                       frame[static_cast<std::size_t>((top - 6 + y) * kWidth + plateX + x)]) > 720;
          },
          plateX, top - 6);
      EXPECT_GT(name.height, 8) << "no name on row " << row;
      const int nameMiddle = 2 * name.y + name.height;
      const int plateMiddle = 2 * (top + face.y) + face.height;
      EXPECT_LE(std::abs(nameMiddle - plateMiddle), 4)
          << "row " << row << ": the name " << testsupport::Text(name) << " on the plate ["
          << top + face.y << " .. " << top + face.y + face.height << ")";
    }
  }

  FreshStart mFresh;
  testsupport::TempDataHome mHome;
  std::unique_ptr<testsupport::DisplayVariable> mDisplayVariable;
  std::unique_ptr<Harness> mHarness;
  NoListener mListener;
  Plumo::Accounts* mChooser = nullptr;
};

TEST_F(ProfileChooserReviewTest, TheSelectedProfilesCheckBoxIsTicked) {
  const Plumo::ListWidget& list = *mChooser->mUserList;
  ASSERT_GE(list.mLines.size(), 3u);
  for (const std::wstring chosen : {L"Bob", L"Ann"}) {
    const int selected = mChooser->mUserList->GetLineIdx(chosen);
    if (chosen != L"Bob") {
      const Box place = TickPlace(selected);
      mHarness->click(kWidth / 2, place.y + place.height / 2);
      mHarness->runFor(600);
    }
    ASSERT_EQ(list.mSelectIdx, selected);
    const Frame frame = Review(chosen == L"Bob" ? "profiles_selected" : "profiles_selected_again");
    ExpectNamesInTheMiddleOfTheirRows(frame);
    // Every row has its box, light where the tick leaves it bare; only the selected one's holds
    // the tick.
    const int other = selected == 0 ? 1 : 0;
    for (int row = 0; row < static_cast<int>(list.mLines.size()); ++row) {
      const Box place = TickPlace(row);
      const std::size_t corner = static_cast<std::size_t>((place.y + 24) * kWidth + place.x + 22);
      EXPECT_GT(brightness(frame[corner]), 600) << "no box on row " << row;
      const int differing = differingPixels(frame, place, frame, TickPlace(other));
      if (row == selected)
        EXPECT_GT(differing, 60) << "no tick on the selected row " << row;
      else
        EXPECT_LT(differing, 8) << "a tick on row " << row;
    }
  }
}

TEST_F(ProfileChooserReviewTest, TheNameEntryShowsAFieldWithTheTypedText) {
  ClickMiddleOf(*mChooser->mCreateButton);
  ASSERT_EQ(mChooser->mMode, 'a');
  const Plumo::EditWidget& edit = *mChooser->mNameEdit;
  ASSERT_TRUE(edit.mVisible);
  const Frame empty = Review("profiles_name_entry_empty");
  const Box field{edit.mX, edit.mY, edit.mWidth, edit.mHeight};
  // The field stands out from the window around it.
  const auto at = [&](const Frame& f, int x, int y) {
    return f[static_cast<std::size_t>(y * kWidth + x)];
  };
  const std::uint32_t inside = at(empty, field.x + field.width - 6, field.y + field.height / 2);
  const std::uint32_t beside = at(empty, field.x - 12, field.y + field.height / 2);
  EXPECT_GT(distance(inside, beside), 150) << "the field is not seen";

  mHarness->text("Zo\xC3\xAB Ann");
  mHarness->runFor(600);
  EXPECT_EQ(edit.mText, L"Zo\u00EB Ann");
  const Frame typed = Review("profiles_name_entry");
  // The text is drawn inside the field, in a colour that stands out from it.
  EXPECT_GT(differingPixels(empty, field, typed, field), 80);
  int strongest = 0;
  for (int y = field.y + 2; y < field.y + field.height - 2; ++y)
    for (int x = field.x + 2; x < field.x + field.width / 2; ++x)
      strongest = std::max(strongest, distance(at(typed, x, y), inside));
  EXPECT_GT(strongest, 300);
  // The text keeps a padding from the field's left edge.
  int firstInk = field.width;
  for (int y = field.y + 2; y < field.y + field.height - 2; ++y)
    for (int x = field.x + 2; x < field.x + field.width / 2; ++x)
      if (distance(at(typed, x, y), at(empty, x, y)) > 90)
        firstInk = std::min(firstInk, x - field.x);
  EXPECT_GE(firstInk, kFieldPadding) << "the text starts " << firstInk << " pixels into the field";
  EXPECT_EQ(mChooser->mYesButton->mLabel, L"OK");
  EXPECT_EQ(mChooser->mNoButton->mLabel, L"Cancel");
}

}  // namespace
}  // namespace chooserreview

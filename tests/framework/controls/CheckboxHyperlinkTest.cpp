// The check box's toggling and looks, and the hyperlink's underlined label.
#include "framework/controls/Checkbox.h"
#include "framework/controls/HyperlinkWidget.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::Rect;

// Clicks a check box through the widget manager and logs what its listener hears, then compares
// the drawing calls of the plain and the pictured box. A hyperlink is checked the same way for the
// place of its label and underline and for its colour under the pointer. The box in the fixture
// has no pictures, so tests about pictures build their own boxes.
class LogCheckListener : public Plumo::CheckboxListener {
 public:
  void CheckboxChecked(std::int32_t id, bool checked) override {
    mLog.push_back(std::to_string(id) + (checked ? ":on" : ":off"));
  }
  Log mLog;
};

class CheckboxTest : public ControlFixture {
 protected:
  CheckboxTest() : mBox(nullptr, nullptr, nullptr, 4, &mListener) {
    mBox.Resize(10, 10, 20, 20);
    mManager.AddWidget(&mBox);
  }
  LogCheckListener mListener;
  Plumo::Checkbox mBox;
};

TEST_F(CheckboxTest, EverySingleClickTogglesADoubleClickDoesNot) {
  struct Case {
    int code;
    bool toggles;
  };
  for (const Case c :
       {Case{1, true}, Case{-1, true}, Case{3, true}, Case{2, false}, Case{-2, false}}) {
    SCOPED_TRACE(c.code);
    // Read again for each case, because the box keeps the state the previous click left.
    const bool before = mBox.IsChecked();
    mListener.mLog.clear();
    Click(15, 15, c.code);
    // The comparison works as an exclusive or: when c.toggles is true the state must be the
    // opposite of before, otherwise equal to it.
    EXPECT_EQ(mBox.IsChecked(), before != c.toggles);
    EXPECT_EQ(mListener.mLog.size(), c.toggles ? 1u : 0u);
  }
}

TEST_F(CheckboxTest, SetCheckedReportsOnlyWhenAskedEvenWithoutAChange) {
  mBox.SetChecked(true, false);
  EXPECT_EQ(mListener.mLog, Log{});
  // The box is already checked, so this call changes nothing and still reports.
  mBox.SetChecked(true, true);
  EXPECT_EQ(mListener.mLog, Log{"4:on"});
  EXPECT_TRUE(mBox.IsChecked());
}

TEST_F(CheckboxTest, PlainBoxDrawsACrossWhenChecked) {
  LogGraphics g;
  mBox.Draw(&g);
  EXPECT_EQ(g.mLog, (Log{"Color(255,255,255,255)", "FillRect(0,0,20,20)", "Color(80,80,80,255)",
                         "FillRect(1,1,18,18)", "Colorize(0)"}));
  mBox.SetChecked(true, false);
  g.mLog.clear();
  mBox.Draw(&g);
  EXPECT_EQ(g.Only("Line"), (Log{"Line(1,1,18,18)", "Line(19,1,1,18)"}));
  // Entries 0 to 3 paint the outline and the background, so the cross takes its colour after them
  // and lies on top.
  EXPECT_EQ(g.mLog[4], "Color(255,255,0,255)");
}

TEST_F(CheckboxTest, PictureCases) {
  SizedImage off(20, 20), on(20, 20), disabled(20, 20);
  struct Case {
    const char* name;
    Plumo::PlumoImage* unchecked;
    Plumo::PlumoImage* checked;
    Rect checkedRect;
    bool showDisabled;
    Log drawn;
  };
  // A second picture is used whole; without one, the checked look is cut from the first by
  // checkedRect. With neither a second picture nor a rectangle, nothing is drawn. The disabled
  // picture wins over the checked one.
  const Case cases[] = {
      {"two pictures", &off, &on, Rect(), false, {"Image(on,0,0)"}},
      {"one picture cut",
       &off,
       nullptr,
       Rect(20, 0, 20, 20),
       false,
       {"Image(off,0,0,[20,0,20,20])"}},
      {"only one picture", &off, nullptr, Rect(), false, {}},
      {"show disabled", &off, &on, Rect(), true, {"Image(disabled,0,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plumo::Checkbox box(c.unchecked, c.checked, &disabled, 1, nullptr);
    box.mCheckedRect = c.checkedRect;
    box.SetChecked(true, false);
    box.SetShowDisabled(c.showDisabled);
    LogGraphics g;
    g.Name(&off, "off");
    g.Name(&on, "on");
    g.Name(&disabled, "disabled");
    box.Draw(&g);
    EXPECT_EQ(g.Only("Image"), c.drawn);
  }
}

TEST_F(CheckboxTest, HandCursorOverTheBox) {
  EXPECT_TRUE(mBox.mHandCursor);
  mManager.MouseMove(15, 15);
  EXPECT_EQ(mApp.mCursors.back(), 1);
}

TEST_F(ControlFixture, HyperlinkCentresItsLabelAndUnderlinesIt) {
  TestFont font;  // 8 pixels a glyph, ascent 12
  Plumo::HyperlinkWidget link(1, nullptr);
  link.Resize(0, 0, 100, 20);
  link.SetFont(&font);
  link.mLabel = L"abcde";  // 40 wide
  link.mUnderlineSize = 2;
  link.mOverColor = Plumo::Color(0, 0, 255);
  LogGraphics g;
  link.Draw(&g);
  // The label starts at (100 - 40) / 2 = 30. The underline begins at 4 + 12 = 16, the text's y
  // plus the ascent, and a size of 2 becomes two rows one pixel high.
  EXPECT_EQ(g.mLog, (Log{"Color(255,255,255,255)", "Text(abcde,30,4)", "FillRect(30,16,40,1)",
                         "FillRect(30,17,40,1)"}));
  mManager.AddWidget(&link);
  mManager.MouseMove(50, 10);
  g.mLog.clear();
  link.Draw(&g);
  EXPECT_EQ(g.mLog[0], "Color(0,0,255,255)");
  // The link lives on the stack, so it has to leave the manager before the test returns.
  mManager.RemoveWidget(&link);
}

}  // namespace

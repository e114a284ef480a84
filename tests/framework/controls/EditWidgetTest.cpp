// The text entry field driven through the widget manager: scripts of keys, characters and
// clicks against the text, caret, selection and clipboard they leave; and its drawing.
#include <functional>

#include "framework/controls/EditWidget.h"
#include "tests/support/ControlTestSupport.h"

namespace {

using namespace controltest;
using Plumo::EditWidget;

// Records the texts reported to it and refuses input by three fields a script can change at any
// moment, so typing can come first and the refusal later. With the defaults no key the scripts
// send is refused, and texts of up to 1000 characters pass.
class GateListener : public Plumo::EditListener {
 public:
  void TextEntered(std::int32_t, const std::wstring& text) override { mEntered.push_back(text); }
  bool AllowKey(std::int32_t, std::int32_t key) override { return key != mRefusedKey; }
  bool AllowChar(std::int32_t, char16_t c) override { return c != mRefusedChar; }
  // The field passes the text as it would stand after the change. With mMaxText at 5, "abcde" has
  // size 5 and is let in, while "abcdef" has size 6 and is refused, so the field stays at five
  // characters.
  bool AllowText(std::int32_t, const std::wstring& text) override {
    return static_cast<int>(text.size()) <= mMaxText;
  }
  std::vector<std::wstring> mEntered;
  int mRefusedKey = -1;
  char16_t mRefusedChar = 0;
  int mMaxText = 1000;
};

// A 200 x 20 field at the origin with the focus, in an 8-pixel font.
class EditTest : public ControlFixture {
 protected:
  EditTest() : mEdit(9, &mListener) {
    mEdit.SetFont(&mFont);
    mEdit.Resize(0, 0, 200, 20);
    mManager.AddWidget(&mEdit);
    mManager.SetFocus(&mEdit);
  }
  // Sends characters without any key down or key up, so a script that needs a real key must use
  // Key. The cast keeps one 16-bit unit per character, which limits the scripts to characters that
  // fit in one.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) mManager.KeyChar(static_cast<char16_t>(c));
  }
  // The modifier goes down before the key and up after it, so it is held for exactly this key and
  // does not leak into the next one. A negative modifier means none.
  void Key(int key, int modifier = -1) {
    if (modifier >= 0) mManager.KeyDown(modifier);
    mManager.KeyDown(key);
    mManager.KeyUp(key);
    if (modifier >= 0) mManager.KeyUp(modifier);
  }

  // The font and the listener stand before the field because its constructor and SetFont are given
  // their addresses; members are built in this order and destroyed in reverse.
  TestFont mFont;
  GateListener mListener;
  EditWidget mEdit;
};

constexpr int kShift = EditWidget::KEY_LSHIFT;
constexpr int kCtrl = EditWidget::KEY_RCTRL;

// Makes the fixture usable as a plain local object. The using lines turn its protected members
// public so that the lambdas in the table can reach them. An object built this way runs its
// constructors but not SetUp, which the test framework calls only for tests it runs itself.
class EditScripts : public EditTest {
 public:
  // The framework's base class declares this as pure virtual; without an empty body the class
  // could not be instantiated.
  void TestBody() override {}
  using EditTest::Key;
  using EditTest::mApp;
  using EditTest::mEdit;
  using EditTest::mListener;
  using EditTest::mManager;
  using EditTest::Type;
};

// One row: the input to send and the state it must leave. The selection lies between anchor and
// cursor, in either order, with the higher index exclusive; an anchor of -1 means nothing is
// selected.
struct Script {
  const char* name;
  std::function<void(EditScripts&)> run;
  std::wstring text;
  int cursor;
  int anchor;
  std::wstring clipboard;
};

TEST(EditWidgetScripts, KeyScriptsLeaveTextCaretSelectionAndClipboard) {
  // Editing commands arrive as control characters: 26 undoes, 3 copies, 24 cuts and 22 pastes. One
  // undo takes back the whole run "abc", and a second one brings it back, so undo swaps between
  // two states rather than walking further back.
  const Script scripts[] = {
      {"undo once", [](EditScripts& t) { t.Type(L"abc"), t.mManager.KeyChar(26); }, L"", 0, -1,
       L""},
      {"undo twice redoes",
       [](EditScripts& t) { t.Type(L"abc"), t.mManager.KeyChar(26), t.mManager.KeyChar(26); },
       L"abc", 3, -1, L""},
      {"max chars",
       [](EditScripts& t) {
         t.mEdit.mMaxChars = 3;
         t.Type(L"abcd");
       },
       L"abc", 3, -1, L""},
      {"backspace at 0",
       [](EditScripts& t) {
         t.Type(L"ab");
         t.Key(EditWidget::KEY_HOME);
         t.Key(EditWidget::KEY_BACKSPACE);
       },
       L"ab", 0, -1, L""},
      {"backspace joins the typing run",
       [](EditScripts& t) {
         // Typing and the backspace after it form a single undo step, so one undo leads to the
         // empty text and not back to "abc".
         t.Type(L"abc");
         t.Key(EditWidget::KEY_BACKSPACE);
         t.mManager.KeyChar(26);
       },
       L"", 0, -1, L""},
      {"shift right three times",
       [](EditScripts& t) {
         t.Type(L"abcdef");
         t.Key(EditWidget::KEY_HOME);
         t.Key(EditWidget::KEY_RIGHT);
         // The plain Right has put the caret at 1. The first shifted step fixes the anchor there,
         // and the three steps carry the caret on to 4.
         for (int i = 0; i < 3; ++i) t.Key(EditWidget::KEY_RIGHT, kShift);
       },
       L"abcdef", 4, 1, L""},
      {"then left collapses to the lower end",
       [](EditScripts& t) {
         t.Type(L"abcdef");
         t.Key(EditWidget::KEY_HOME);
         t.Key(EditWidget::KEY_RIGHT);
         for (int i = 0; i < 3; ++i) t.Key(EditWidget::KEY_RIGHT, kShift);
         // With 1 to 4 selected, Left drops the selection and goes to its lower end, 1, instead of
         // stepping from 4 to 3.
         t.Key(EditWidget::KEY_LEFT);
       },
       L"abcdef", 1, -1, L""},
      {"copy keeps the selection",
       [](EditScripts& t) {
         t.Type(L"abcdefg");
         // Setting both ends directly avoids a dependence on the movement keys. Indexes 2, 3 and 4
         // are copied, since the end at 5 is exclusive.
         t.mEdit.mAnchor = 2;
         t.mEdit.mCursor = 5;
         t.mManager.KeyChar(3);
       },
       L"abcdefg", 5, 2, L"cde"},
      {"cut",
       [](EditScripts& t) {
         t.Type(L"abcdefg");
         // Here the anchor lies above the caret, the reverse of the copy row. The same "cde" is
         // taken, and the caret ends at the lower end.
         t.mEdit.mAnchor = 5;
         t.mEdit.mCursor = 2;
         t.mManager.KeyChar(24);
       },
       L"abfg", 2, -1, L"cde"},
      {"mask copies stars",
       [](EditScripts& t) {
         // The mask leaves mText alone but applies to what is copied, one mask character per
         // selected character, so the hidden text does not reach the clipboard.
         t.mEdit.mMaskChar = u'*';
         t.Type(L"abc");
         t.Key(EditWidget::KEY_HOME);
         t.Key(EditWidget::KEY_END, kShift);
         t.mManager.KeyChar(3);
       },
       L"abc", 3, 0, L"***"},
      {"paste stops at a line feed",
       [](EditScripts& t) {
         t.mApp.mClipboard = L"ab\ncd";
         t.mManager.KeyChar(22);
       },
       L"ab", 2, -1, L"ab\ncd"},
      {"paste replaces the selection and drops refused characters",
       [](EditScripts& t) {
         t.Type(L"xyz");
         // Shift and Left select the "z" that the paste replaces. Of the four clipboard characters
         // the listener refuses "q", and the control character is dropped although the listener
         // would allow it. That leaves "pr" after "xy", with the caret at 4.
         t.Key(EditWidget::KEY_LEFT, kShift);
         t.mListener.mRefusedChar = u'q';
         t.mApp.mClipboard = L"pq\x01r";
         t.mManager.KeyChar(22);
       },
       L"xypr", 4, -1, L"pq\x01r"},
      {"allow text refuses the sixth character",
       [](EditScripts& t) {
         t.mListener.mMaxText = 5;
         t.Type(L"abcdef");
       },
       L"abcde", 5, -1, L""},
      {"allow key gates keys",
       [](EditScripts& t) {
         t.Type(L"abc");
         t.mListener.mRefusedKey = EditWidget::KEY_HOME;
         t.Key(EditWidget::KEY_HOME);
       },
       L"abc", 3, -1, L""},
      {"ctrl left from inside a word",
       [](EditScripts& t) {
         t.Type(L"hello world");
         t.Key(EditWidget::KEY_LEFT);
         t.Key(EditWidget::KEY_LEFT);
         // Two plain steps have moved the caret from 11 to 9, inside "world"; the jump goes to the
         // start of that word at 6.
         t.Key(EditWidget::KEY_LEFT, kCtrl);
       },
       L"hello world", 6, -1, L""},
      {"ctrl right to the end of the word",
       [](EditScripts& t) {
         t.Type(L"hello world");
         t.Key(EditWidget::KEY_HOME);
         // The jump from 0 passes the space as well as "hello", so it ends at 6, where the next
         // word begins, and not at 5.
         t.Key(EditWidget::KEY_RIGHT, kCtrl);
       },
       L"hello world", 6, -1, L""},
      {"delete removes at the caret",
       [](EditScripts& t) {
         t.Type(L"abc");
         t.Key(EditWidget::KEY_HOME);
         t.Key(EditWidget::KEY_DELETE);
       },
       L"bc", 0, -1, L""},
      {"a character limit keeps the other end inside",
       [](EditScripts& t) {
         t.Type(L"abcdef");
         // The limit is lowered while six characters are already there. The next key cuts the text
         // to "abc", and the anchor that would have been 6 is pulled back to 3 so that it stays
         // within the text.
         t.mEdit.mMaxChars = 3;
         t.Key(EditWidget::KEY_HOME, kShift);
       },
       L"abc", 0, 3, L""},
      {"pixel limit",
       [](EditScripts& t) {
         // Two glyphs of 8 pixels take 16 and fit; a third would make 24, which is over 20.
         t.mEdit.mMaxPixels = 20;
         t.Type(L"abcd");
       },
       L"ab", 2, -1, L""},
      {"double click selects a word",
       [](EditScripts& t) {
         t.Type(L"hello world");
         // The text starts 4 pixels in, so x = 64 is 60 pixels into it, within the glyph at index
         // 7, the "o" of "world". The word spans 6 to 11.
         t.mManager.MouseMove(64, 10);
         t.mManager.MouseDown(64, 10, 1);
         t.mManager.MouseUp(64, 10, 1);
         t.mManager.MouseDown(64, 10, 2);
         t.mManager.MouseUp(64, 10, 2);
       },
       L"hello world", 11, 6, L""},
      {"drag selects",
       [](EditScripts& t) {
         t.Type(L"hello world");
         t.mManager.MouseMove(4, 10);
         t.mManager.MouseDown(4, 10, 1);
         // The press at x = 4 is the left edge of the text, index 0. At x = 30 the pointer is 26
         // pixels in, 3.25 glyphs, which gives index 3.
         t.mManager.MouseMove(30, 10);
         t.mManager.MouseUp(30, 10, 1);
       },
       L"hello world", 3, 0, L""},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    // A new field and listener for each row keep text, limits and refusals from carrying over to
    // the next.
    EditScripts t;
    s.run(t);
    EXPECT_EQ(Narrow(t.mEdit.mText), Narrow(s.text));
    EXPECT_EQ(t.mEdit.mCursor, s.cursor);
    EXPECT_EQ(t.mEdit.mAnchor, s.anchor);
    EXPECT_EQ(Narrow(t.mApp.mClipboard), Narrow(s.clipboard));
  }
}

TEST_F(EditTest, ReturnIsReportedUnlessIgnored) {
  Type(L"hi");
  Key(EditWidget::KEY_RETURN);
  mEdit.mIgnoreReturn = true;
  Key(EditWidget::KEY_RETURN);
  // Two Returns but one report. The assertion stops the test here if the list is empty, before its
  // first element is read.
  ASSERT_EQ(mListener.mEntered.size(), 1u);
  EXPECT_EQ(Narrow(mListener.mEntered[0]), "hi");
}

TEST_F(EditTest, WithoutAFontNothingIsTypedOrPasted) {
  mEdit.SetFont(nullptr);
  Type(L"abc");
  mApp.mClipboard = L"xyz";
  mManager.KeyChar(22);
  EXPECT_EQ(Narrow(mEdit.mText), "");
  // Without a font not even the background is drawn, so the log stays empty.
  LogGraphics g;
  mEdit.Draw(&g);
  EXPECT_EQ(g.mLog, Log{});
}

TEST_F(ControlFixture, AGlyphWiderThanTheFieldEndsTheScroll) {
  TestFont wide(12);
  EditWidget edit(1, nullptr);
  edit.SetFont(&wide);
  edit.Resize(0, 0, 20, 20);
  for (char16_t c : u"abc") {
    // The range of a string literal includes its terminating zero, which must not be sent as a
    // character.
    if (c != 0) edit.KeyChar(c);
  }
  EXPECT_EQ(Narrow(edit.mText), "abc");
  // The scroll stops at the last character, index 2, and does not run on to the end of the text at
  // 3.
  EXPECT_EQ(edit.mScrollStart, 2);
}

TEST_F(EditTest, ScrollsToKeepTheCaretInView) {
  mEdit.Resize(0, 0, 48, 20);  // room for 5 glyphs
  Type(L"abcdefgh");
  // With five glyphs showing, the caret would begin at 4 + 40 = 44, right on the inner edge of the
  // 48-pixel field. Four glyphs leave room for the bar, so drawing starts at 8 - 4 = 4.
  EXPECT_EQ(mEdit.mScrollStart, 4);
  Key(EditWidget::KEY_HOME);
  EXPECT_EQ(mEdit.mScrollStart, 0);
}

TEST_F(EditTest, DrawsSelectionTextAndFrame) {
  mEdit.mMaskChar = u'*';
  Type(L"abc");
  mEdit.mAnchor = 0;
  mEdit.mCursor = 2;
  mEdit.mCaretShown = false;
  LogGraphics g;
  mEdit.Draw(&g);
  // The whole text is drawn in black first, then the selected part again in white over its bar,
  // which is 2 glyphs * 8 = 16 pixels wide. The hidden caret leaves no entry.
  EXPECT_EQ(g.mLog, (Log{"Color(255,255,255,255)", "FillRect(0,0,200,20)", "Color(0,0,0,255)",
                         "FillRect(4,0,16,20)", "Color(0,0,0,255)", "Clipped(***,4,2)",
                         "Color(255,255,255,255)", "Clipped(**,4,2)", "Color(0,0,0,255)",
                         "DrawRect(0,0,199,19)"}));
}

TEST_F(EditTest, TheTextInsetPlacesTextCaretClicksAndScrollAlike) {
  // Glyphs 8 pixels wide.
  const struct {
    // The caret after "ab" is at inset + 16. The last x that still gives index 0 is inset + 4,
    // half a glyph in.
    std::int32_t inset;
    std::string text, caret;
    std::int32_t lastClickBeforeA, scrolledTo;
  } cases[] = {{4, "Clipped(ab,4,2)", "FillRect(20,0,2,20)", 8, 4},
               {10, "Clipped(ab,10,2)", "FillRect(26,0,2,20)", 14, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inset);
    // Empties the field, which the preceding case leaves holding eight characters.
    mEdit.SetText(L"", true);
    mEdit.mTextInset = c.inset;
    Type(L"ab");
    LogGraphics g;
    mEdit.Draw(&g);
    // With no selection, entries 0 to 2 are the background and a colour, 3 is the caret bar, 4 a
    // colour and 5 the text.
    EXPECT_EQ(g.mLog[3], c.caret);
    EXPECT_EQ(g.mLog[5], c.text);
    // A click lands after "a" from the middle of the "a" on.
    mEdit.MouseDown(c.lastClickBeforeA, 5, 0, 1);
    EXPECT_EQ(mEdit.mCursor, 0);
    mEdit.MouseDown(c.lastClickBeforeA + 1, 5, 0, 1);
    EXPECT_EQ(mEdit.mCursor, 1);
    mEdit.MouseUp(0, 0, 0, 1);
    // The caret stays within the inset at both ends.
    mEdit.Resize(0, 0, 48, 20);
    mEdit.SetText(L"", true);
    Type(L"abcdefgh");
    // An inset of 10 leaves 28 of the 48 pixels, enough for three glyphs and the caret: 8 - 3 = 5.
    EXPECT_EQ(mEdit.mScrollStart, c.scrolledTo);
    mEdit.Resize(0, 0, 200, 20);
  }
}

TEST_F(EditTest, CaretIsATwoPixelBarThatBlinksEveryFortyOneUpdates) {
  Type(L"ab");
  EXPECT_TRUE(mEdit.mCaretShown);
  LogGraphics g;
  mEdit.Draw(&g);
  EXPECT_EQ(g.mLog[3], "FillRect(20,0,2,20)");
  // The blink counts calls of Update, not time: after 40 calls the bar is still there, and the
  // next one hides it.
  for (int i = 0; i < 40; ++i) mEdit.Update();
  EXPECT_TRUE(mEdit.mCaretShown);
  mEdit.Update();
  EXPECT_FALSE(mEdit.mCaretShown);
}

}  // namespace

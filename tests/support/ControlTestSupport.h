// Doubles for the control tests: a bitmap font made from a glyph record table, a drawing context
// that logs what it is asked to draw, an application that records cursors and the clipboard, and
// a 1024 x 768 widget manager on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/PlumoImage.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/support/RecordingRenderer.h"

namespace controltest {

using Log = std::vector<std::string>;

// Every glyph of codes 32..255 advances `advance` pixels; lines are 16 high with an ascent of 12.
class TestFont : public Plumo::PlumoFont {
 public:
  explicit TestFont(int advance = 8);
  ~TestFont() override;

 private:
  // Declared before mFace and so destroyed after it: the table outlives the face that was loaded
  // from it.
  std::vector<KTextGlyphRecord> mRecords;
  KText mFace;
};

// A picture of a fixed size that is never drawn for real.
class SizedImage : public Plumo::PlumoImage {
 public:
  SizedImage(int width, int height) : mW(width), mH(height) {}
  std::int32_t GetWidth() override { return mW; }
  std::int32_t GetHeight() override { return mH; }

 private:
  int mW;
  int mH;
};

// Makes the context's own batch a recording fake: set up before the context's constructor runs.
struct RecordingRendererFirst {
  // As the first base of LogGraphics this is built before Graphics and destroyed after it, so the
  // scope also covers the context's destructor. A member of LogGraphics would be built too late.
  testsupport::RecordingRendererScope mScope;
};

// Logs the drawing calls the controls make, one line each, with the colour where it matters.
class LogGraphics : private RecordingRendererFirst, public Plumo::Graphics {
 public:
  // The two state calls, SetColor and SetColorizeImages also run the Graphics version, so that
  // state stays real. The other overrides only log.
  void PushState() override;
  void PopState() override;
  void SetColor(const Plumo::Color& color) override;
  bool SetColorizeImages(bool on) override;
  void Translate(std::int32_t dx, std::int32_t dy) override;
  using Graphics::ClipRect;
  // The using line above keeps the base's other overloads visible, which this override would
  // otherwise hide.
  void ClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  using Graphics::DrawRect;
  void DrawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  using Graphics::FillRect;
  void FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
  void DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y) override;
  void DrawStringClipped(const std::wstring& text, std::int32_t x, std::int32_t y) override;
  std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t justification, bool draw,
                           std::int32_t start, std::int32_t length, std::int32_t oldColor) override;
  std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t lineSpacing,
                                std::int32_t justification, bool draw) override;
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) override;
  void DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y,
                 const Plumo::Rect& src) override;
  void DrawImage(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                 const Plumo::Rect& src) override;
  void DrawImageStretched(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                          const Plumo::Rect& src) override;
  void DrawImageF(Plumo::PlumoImage* image, float x, float y) override;
  void DrawImageBox(const Plumo::Rect& src, const Plumo::Rect& dest,
                    Plumo::PlumoImage* image) override;
  void DrawImageBox(const Plumo::Rect& dest, Plumo::PlumoImage* image) override;

  // Names an image in the log; others show as "?", none as "null".
  void Name(Plumo::PlumoImage* image, const std::string& name) { mNames.emplace_back(image, name); }
  // Only the lines that start with the prefix.
  Log Only(const std::string& prefix) const;

  // Public, so that a test can compare it whole or clear it between steps.
  Log mLog;

 private:
  std::string NameOf(Plumo::PlumoImage* image) const;
  // The pointers are compared and never followed. The first match wins, so naming an image a
  // second time leaves its earlier name in the log.
  std::vector<std::pair<Plumo::PlumoImage*, std::string>> mNames;
};

// Records cursors, keeps a clipboard, answers focus from a flag, deletes queued objects on
// request.
class ControlApp : public Plumo::PlumoAppBase {
 public:
  bool IsForeground() override { return mForeground; }
  // Takes ownership: the object lives on in mQueued until DeleteQueued() or the end of the
  // application object, so a test can still look at it after it was queued.
  void QueueForDeletion(Plumo::WidgetContainer* object) override;
  // Repeats are kept too, so a test sees each request and not just the current cursor.
  void SetCursor(int cursor) override { mCursors.push_back(cursor); }
  void SetClipboard(const std::wstring& text) override { mClipboard = text; }
  std::wstring GetClipboard() override { return mClipboard; }
  void DeleteQueued() { mQueued.clear(); }

  bool mForeground = true;
  std::vector<int> mCursors;
  std::wstring mClipboard;
  std::vector<std::unique_ptr<Plumo::WidgetContainer>> mQueued;
};

// A 1024 x 768 manager on the recording application.
class ControlFixture : public ::testing::Test {
 protected:
  // mApp is declared before mManager, so it is already built when the manager gets its address,
  // and it is destroyed after the manager. The two equal rectangles keep screen pixels and widget
  // coordinates the same.
  ControlFixture() : mManager(&mApp) {
    mManager.SetMouseRects(Plumo::Rect(0, 0, 1024, 768), Plumo::Rect(0, 0, 1024, 768));
  }
  // The widgets are removed while the manager and the application are both still alive. After this
  // body mManager goes first, then mApp with whatever is left in its queue.
  ~ControlFixture() override { mManager.RemoveAllWidgets(false, true); }

  // A click code (1 left, 2 double, -1 right, 3 middle) at (x, y) in screen pixels.
  void Click(int x, int y, int code = 1) {
    // The move comes first, so the press lands where the pointer already is. Press and release
    // share the point and the code.
    mManager.MouseMove(x, y);
    mManager.MouseDown(x, y, code);
    mManager.MouseUp(x, y, code);
  }

  ControlApp mApp;
  Plumo::WidgetManager mManager;
};

// Keeps one byte per character, which is exact for ASCII. Wider codes are cut: 322 becomes 66 and
// shows as the letter B, so texts in expected log lines are best kept to ASCII.
inline std::string Narrow(const std::wstring& text) {
  std::string s;
  for (wchar_t c : text) s += static_cast<char>(c);
  return s;
}

// Functions defined outside their class in this header are inline, since several test files may
// include it and the linker would otherwise meet duplicate definitions.
inline TestFont::TestFont(int advance) {
  for (std::uint32_t code = 32; code <= 255; ++code) {
    KTextGlyphRecord r{};
    r.codePoint = code;
    // With the default advance of 8, x2 is 7 and y2 is 15; fields not set here stay zero. Equal
    // advances make text widths easy to work out: five characters advance 40 pixels.
    r.x2 = static_cast<std::int16_t>(advance - 1);
    r.y2 = 15;
    r.advance = static_cast<std::int16_t>(advance);
    r.height = 16;
    mRecords.push_back(r);
  }
  // The face is given a pointer and no count, so the table of 224 glyphs is closed with an
  // all-zero record.
  mRecords.push_back(KTextGlyphRecord{});
  // The pointer is taken after the last push_back, because a growing vector moves its records.
  mFace.loadFontTable(mRecords.data());
  SetTextFace(&mFace);
  // Set by hand: the ascent appears in no record, and 16 repeats the records' height.
  mAscent = 12;
  mHeight = 16;
}

// mFace is destroyed before the base class part, which must not be left pointing at it.
inline TestFont::~TestFont() { SetTextFace(nullptr); }

namespace detail {

// Gives the numbers in the log one spelling: whole values lose their decimals and others get six,
// so 3 and 2.5 become "3,2.500000". Expected lines have to be written the same way. Values must
// fit in a long long for the cast.
inline std::string Join(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) {
    if (!s.empty()) s += ",";
    const auto i = static_cast<long long>(v);
    s += static_cast<double>(i) == v ? std::to_string(i) : std::to_string(v);
  }
  return s;
}

// Order is x, y, width, height, not two corners: a 30 by 40 rectangle at (1, 2) gives
// "[1,2,30,40]". The brackets keep two rectangles in one line apart.
inline std::string RectText(const Plumo::Rect& r) {
  return "[" + Join({double(r.x), double(r.y), double(r.width), double(r.height)}) + "]";
}

}  // namespace detail

inline void LogGraphics::PushState() {
  Graphics::PushState();
  mLog.push_back("Push");
}
inline void LogGraphics::PopState() {
  Graphics::PopState();
  mLog.push_back("Pop");
}
// The line holds red, green, blue and alpha in that order, taken from the argument; opaque white
// gives "Color(255,255,255,255)".
inline void LogGraphics::SetColor(const Plumo::Color& c) {
  Graphics::SetColor(c);
  mLog.push_back("Color(" +
                 detail::Join({double(c.GetRed()), double(c.GetGreen()), double(c.GetBlue()),
                               double(c.GetAlpha())}) +
                 ")");
}
// The answer comes from the base, so a caller that relies on it behaves as it would on a real
// context.
inline bool LogGraphics::SetColorizeImages(bool on) {
  mLog.push_back(std::string("Colorize(") + (on ? "1" : "0") + ")");
  return Graphics::SetColorizeImages(on);
}
// The base is not told, so the offset is not added up anywhere here. Later lines show coordinates
// as the caller passed them: after Translate(10,20), a fill at (0, 0) is still logged at 0,0.
inline void LogGraphics::Translate(std::int32_t dx, std::int32_t dy) {
  mLog.push_back("Translate(" + detail::Join({double(dx), double(dy)}) + ")");
}
// The clip is logged but not applied, so drawing outside it still appears in the log.
inline void LogGraphics::ClipRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  mLog.push_back("Clip(" + detail::Join({double(x), double(y), double(w), double(h)}) + ")");
}
inline void LogGraphics::DrawRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  mLog.push_back("DrawRect(" + detail::Join({double(x), double(y), double(w), double(h)}) + ")");
}
inline void LogGraphics::FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  mLog.push_back("FillRect(" + detail::Join({double(x), double(y), double(w), double(h)}) + ")");
}
inline void LogGraphics::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2) {
  mLog.push_back("Line(" + detail::Join({double(x1), double(y1), double(x2), double(y2)}) + ")");
}
inline void LogGraphics::DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y) {
  mLog.push_back("Text(" + Narrow(text) + "," + detail::Join({double(x), double(y)}) + ")");
}
inline void LogGraphics::DrawStringClipped(const std::wstring& text, std::int32_t x,
                                           std::int32_t y) {
  mLog.push_back("Clipped(" + Narrow(text) + "," + detail::Join({double(x), double(y)}) + ")");
}
// The draw flag, start, length and old colour are left out of the line, so a call that only
// measures looks like one that draws, and the text is logged whole. The result is 0 for each text,
// so layout that depends on the returned width can't be tested with this context.
inline std::int32_t LogGraphics::WriteString(const std::wstring& text, std::int32_t x,
                                             std::int32_t y, std::int32_t width,
                                             std::int32_t justification, bool, std::int32_t,
                                             std::int32_t, std::int32_t) {
  mLog.push_back("Write(" + Narrow(text) + "," +
                 detail::Join({double(x), double(y), double(width), double(justification)}) + ")");
  return 0;
}
// Also returns 0 and leaves out the draw flag. The line spacing comes before the justification:
// "Wrap(Hi,5,6,100,16,0)" has spacing 16 and justification 0.
inline std::int32_t LogGraphics::WriteWordWrapped(const std::wstring& text, std::int32_t x,
                                                  std::int32_t y, std::int32_t width,
                                                  std::int32_t lineSpacing,
                                                  std::int32_t justification, bool) {
  mLog.push_back("Wrap(" + Narrow(text) + "," +
                 detail::Join({double(x), double(y), double(width), double(lineSpacing),
                               double(justification)}) +
                 ")");
  return 0;
}
// The image is only looked up by address, so a null one is logged as "null" and does no harm.
inline void LogGraphics::DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y) {
  mLog.push_back("Image(" + NameOf(image) + "," + detail::Join({double(x), double(y)}) + ")");
}
inline void LogGraphics::DrawImage(Plumo::PlumoImage* image, std::int32_t x, std::int32_t y,
                                   const Plumo::Rect& src) {
  mLog.push_back("Image(" + NameOf(image) + "," + detail::Join({double(x), double(y)}) + "," +
                 detail::RectText(src) + ")");
}
// Logged as "Stretch" to tell this overload from DrawImageStretched, which logs "Stretched". Both
// put the destination before the source.
inline void LogGraphics::DrawImage(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                                   const Plumo::Rect& src) {
  mLog.push_back("Stretch(" + NameOf(image) + "," + detail::RectText(dest) + "," +
                 detail::RectText(src) + ")");
}
inline void LogGraphics::DrawImageStretched(Plumo::PlumoImage* image, const Plumo::Rect& dest,
                                            const Plumo::Rect& src) {
  mLog.push_back("Stretched(" + NameOf(image) + "," + detail::RectText(dest) + "," +
                 detail::RectText(src) + ")");
}
// Has a label of its own, so a test can tell float placement from whole pixels even when the
// numbers agree: x 10 prints as 10 in both, x 10.5 as 10.500000.
inline void LogGraphics::DrawImageF(Plumo::PlumoImage* image, float x, float y) {
  mLog.push_back("ImageF(" + NameOf(image) + "," + detail::Join({x, y}) + ")");
}
// Here the source comes first, as in the parameters, the reverse of the Stretch lines.
inline void LogGraphics::DrawImageBox(const Plumo::Rect& src, const Plumo::Rect& dest,
                                      Plumo::PlumoImage* image) {
  mLog.push_back("Box(" + NameOf(image) + "," + detail::RectText(src) + "," +
                 detail::RectText(dest) + ")");
}
// The form without a source logs one rectangle, the destination, so the number of brackets tells
// the two Box calls apart.
inline void LogGraphics::DrawImageBox(const Plumo::Rect& dest, Plumo::PlumoImage* image) {
  mLog.push_back("Box(" + NameOf(image) + "," + detail::RectText(dest) + ")");
}
inline Log LogGraphics::Only(const std::string& prefix) const {
  Log out;
  for (const std::string& line : mLog) {
    // rfind from position 0 can match only at the start of the line. Short prefixes catch related
    // labels: "Clip" also finds "Clipped(", and "Image" finds "ImageF(", so include the
    // parenthesis to get one kind. An empty prefix returns the whole log.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}
inline std::string LogGraphics::NameOf(Plumo::PlumoImage* image) const {
  if (image == nullptr) return "null";
  for (const auto& [known, name] : mNames) {
    if (known == image) return name;
  }
  return "?";
}

inline void ControlApp::QueueForDeletion(Plumo::WidgetContainer* object) {
  for (auto& o : mQueued) {
    // A second owner of the same pointer would delete it twice, so an object that is already
    // queued is left as it is.
    if (o.get() == object) return;
  }
  mQueued.emplace_back(object);
}

}  // namespace controltest

// The framework's font: a bitmap font read from a font description file (glyph pages and a
// character table) or a TrueType file rendered by the engine, with the colour, style and shadow
// the drawing context draws it in. A font may be shared by the loading thread and the main
// thread; each operation that loads, sizes or measures takes the font's lock, and the drawing
// context holds it through a Guard while it draws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KSysLock.h"
#include "engine/text/KText.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/Color.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/SharedItem.h"

class KTextFace;

namespace Plumo {

class Graphics;
class XMLParser;
struct XMLElement;

class PlumoFont {
 public:
  static constexpr std::int32_t kPageCount = 8;

  // Holds the font's lock for a scope; none for no font.
  class Guard {
   public:
    explicit Guard(PlumoFont* font) : mHold(font ? &font->mLock : nullptr) {}

   private:
    ScopedLock mHold;
  };

  // An empty font: nothing loaded.
  PlumoFont();
  // Loads the path; a file that cannot be loaded leaves a font without a text object.
  explicit PlumoFont(const std::wstring& path);
  // What Duplicate makes: the source's metrics and names, black, no flags, unprepared.
  PlumoFont(const PlumoFont& source);
  PlumoFont& operator=(const PlumoFont&) = delete;

  virtual void Reset();
  // Reads a font description file; false when it cannot be opened or a glyph page is missing.
  virtual bool ParseXMLFile(const std::wstring& path);
  virtual ~PlumoFont();
  virtual bool Load(const std::string& path);
  // An "xml" extension (any case) reads a description file; any other makes a TrueType face.
  virtual bool Load(const std::wstring& path);
  virtual bool NameTest(const std::wstring& first, const std::wstring& second);
  // TrueType faces only.
  virtual void SetPointSize(std::int32_t size);
  virtual std::int32_t GetAscent();
  virtual std::int32_t GetTopGap();
  virtual std::int32_t GetDescent();
  // The larger of the height field and the text object's height.
  virtual std::int32_t GetHeight();
  virtual std::int32_t GetKerning();
  virtual void SetKerning(std::int32_t kerning);
  virtual std::int32_t GetLineSpacingOffset();
  virtual std::int32_t GetLineSpacing();
  // -1 without a text object.
  virtual std::int32_t StringWidth(const std::wstring& text);
  virtual std::int32_t CharWidth(wchar_t c);
  virtual std::int32_t CharWidthKern(wchar_t c, wchar_t previous);
  virtual std::wstring GetName();
  virtual std::wstring GetStyle();
  virtual std::int32_t GetPointSize();
  // Only the stored size; the face keeps its own.
  virtual void SetSize(std::int32_t size);
  // Does nothing: the drawing context draws text itself.
  virtual void DrawString(Graphics* g, std::int32_t x, std::int32_t y, const std::wstring& text,
                          std::int32_t start, std::int32_t length);
  virtual PlumoFont* Duplicate();
  // The text object, a bitmap font assembled on the first call; none when nothing is loaded.
  virtual KTextFace* Prepare();

  // Loads a description held in memory as Load reads a description file of these bytes; glyph
  // pages are looked for beside the name.
  bool LoadXMLData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name);

  // For tests: measure and draw through this face (not owned) instead of a loaded one.
  void SetTextFace(KTextFace* face);

  // The record buffer the bitmap face reads (records, then one zero record); empty before the
  // first Prepare of a bitmap font.
  const std::vector<KTextGlyphRecord>& GetTableBuffer() const { return mTableBuffer; }
  const std::vector<KTextGlyphRecord>& GetCharRecords() const { return mChars; }
  PlumoImage* GetPage(std::int32_t page) const;
  std::wstring GetPath();

  // What the drawing context and the controls read (and their tests set).
  Color mColor = Color(255, 255, 255, 255);
  bool mBold = false;      // the text object's second drawing style
  bool mShadow = false;    // a black copy drawn first
  bool mSpecFont = false;  // made from a "!" colour font name
  std::int32_t mAscent = 0;
  std::int32_t mHeight = 0;
  std::int32_t mTopGap = 0;
  std::int32_t mSize = 12;  // the point size

 private:
  // Deletes an owned text object; the pointer becomes none.
  void DropTextObject();
  void ReleasePages();
  // The memory form of ParseXMLFile.
  bool ParseXMLData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name);
  bool ParseXML(XMLParser& parser, const std::wstring& path);
  // Load's common start: no text object, no pages, the new path.
  void Unload(const std::wstring& path);
  void ReadFontElement(const XMLElement& element);
  bool ReadPlaneElement(const XMLElement& element, const std::wstring& folder);
  void ReadCharElement(const XMLElement& element);
  // A copy of a field, read under the font's lock.
  template <class T>
  T Locked(const T& field) const {
    ScopedLock hold(mLock);
    return field;
  }
  // Attaches the pages to the bitmap face; only on the drawing thread.
  void AttachPages(KText* text);

  mutable KSysLock mLock;
  KTextFace* mTextObject = nullptr;
  bool mOwnsTextObject = true;
  std::vector<KTextGlyphRecord> mTableBuffer;
  std::array<SharedItemRef<PlumoImage>, kPageCount> mPages;
  bool mPrepared = false;
  // A bitmap font prepared off the drawing thread attaches its pages later.
  bool mPagesAttached = false;
  std::int32_t mKerning = 0;
  std::wstring mPath;
  std::wstring mName;
  std::wstring mStyle;
  // The size last handed to the TrueType face; -1 for none.
  std::int32_t mFaceSize = -1;
  std::vector<KTextGlyphRecord> mChars;
  std::int32_t mDescent = 0;
};

}  // namespace Plumo

// The framework's font: its engine text face with the colour, bold and shadow it draws with.
#pragma once

#include <cstdint>
#include <string>

#include "framework/util/Color.h"

class KTextFace;

namespace Plumo {

class PlumoFont {
 public:
  PlumoFont() = default;
  virtual ~PlumoFont() = default;
  PlumoFont(const PlumoFont&) = delete;
  PlumoFont& operator=(const PlumoFont&) = delete;

  // The engine text face, built on first use; none when nothing is loaded.
  virtual KTextFace* Prepare() { return mTextFace; }
  virtual std::int32_t GetAscent() { return mAscent; }
  // The larger of the font's height and its face's.
  virtual std::int32_t GetHeight();
  // Width of the text on one line; -1 without a text face.
  virtual std::int32_t StringWidth(const std::wstring& text);
  // Stand-in metrics for the widgets until the real font replaces this file.
  virtual std::int32_t GetTopGap() { return mTopGap; }
  virtual std::int32_t GetLineSpacing() { return GetHeight(); }
  virtual void SetPointSize(std::int32_t size) { mSize = size; }
  virtual std::int32_t GetPointSize() { return mSize; }

  // For tests: draw and measure through this face (not owned).
  void SetTextFace(KTextFace* face) { mTextFace = face; }

  Color mColor = Color(255, 255, 255, 255);
  bool mBold = false;
  bool mShadow = false;
  std::int32_t mAscent = 0;
  std::int32_t mHeight = 0;
  std::int32_t mTopGap = 0;
  std::int32_t mSize = 12;
  // Made from a colour and size specification by the shared font cache.
  bool mSpecFont = false;

 private:
  KTextFace* mTextFace = nullptr;
};

}  // namespace Plumo

// Text drawing of the context: the font's colour and style, colour codes, wrapped blocks. The
// font's lock is held while its face is used.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/KTextFace.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/StringUtils.h"

namespace Plumo {

namespace {

// A doubled caret stands for one plain caret. Both readings apply only while mColorCodes is set;
// otherwise carets are ordinary text.
constexpr wchar_t kCaret = L'^';
// A caret, six characters, one more character.
constexpr std::int64_t kCodeLength = 8;
constexpr std::int32_t kCodeDigits = 6;
// Both extras widen the measured box before it is cut to the clip rectangle: a text 100 wide gets
// a box 104 wide, but a nearer clip edge still wins.
constexpr std::int32_t kClippedExtraWidth = 4;
constexpr std::int32_t kClippedExtraHeight = 23;

// A character that is no hex digit counts as 0, so a malformed code still yields a colour: "1G"
// reads as 0x10.
std::int32_t hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return 0;
}

std::int32_t faceAlign(std::int32_t justification) {
  switch (justification) {
    case JUSTIFY_CENTER:
      return K_ALIGN_CENTER;
    case JUSTIFY_RIGHT:
      return K_ALIGN_RIGHT;
    default:
      return K_ALIGN_LEFT;
  }
}

void setFaceColor(KTextFace* face, const Color& c) {
  face->setColor(c.mRed / 255.0f, c.mGreen / 255.0f, c.mBlue / 255.0f, c.mAlpha / 255.0f);
}

}  // namespace

// Takes red, green and blue from the font and only alpha from the context. It overwrites mColor,
// so callers save it first and put it back.
void Graphics::ApplyFontColor(KTextFace* face) {
  mColor = Color(mFont->mColor.mRed, mFont->mColor.mGreen, mFont->mColor.mBlue, mColor.mAlpha);
  setFaceColor(face, mColor);
  face->setAlphaMode(mDrawMode == DRAWMODE_ADDITIVE ? 0 : 1);
}

// Runs the callback once per layer, lowest first: shadow, bold copy, then the text itself, because
// later passes paint over earlier ones. The callback must add dx and dy to its position. mColor
// has its old value again on return.
void Graphics::DrawStyled(KTextFace* face, const std::function<void(float dx, float dy)>& draw) {
  const Color saved = mColor;
  ApplyFontColor(face);
  if (mFont->mShadow) {
    setFaceColor(face, Color(0, 0, 0, mColor.mAlpha));
    // Bold reaches one pixel further right, so its shadow moves to 2 to stay visible beside it.
    draw(mFont->mBold ? 2.0f : 1.0f, 1.0f);
    setFaceColor(face, mColor);
  }
  if (mFont->mBold) draw(1.0f, 0.0f);
  draw(0.0f, 0.0f);
  mColor = saved;
}

// The box is only a test: text wholly outside the clip rectangle is skipped, while text partly
// inside goes to the face without clip limits. WriteString calls this with the same font's guard
// already held, so the guard has to allow nesting on one thread.
void Graphics::DrawStringPlain(const std::wstring& text, std::int32_t x, std::int32_t y) {
  PlumoFont::Guard hold(mFont);
  KTextFace* face = mFont ? mFont->Prepare() : nullptr;
  if (!face || text.empty()) return;
  PrepareDraw();
  const Rect box = Rect::Intersection(
      TranslatedRect(x, y, mFont->StringWidth(text), mFont->GetHeight()), mClipRect);
  if (box.width <= 0 || box.height <= 0) return;
  const float left = static_cast<float>(x) + mTransX;
  const float top = static_cast<float>(y) + mTransY;
  DrawStyled(face, [&](float dx, float dy) {
    face->drawStringF(text.c_str(), left + dx, top + dy, 0.0f, 1.0f, K_TEXT_UTF16);
  });
}

// Switches colour codes on for this one call and restores the flag after it. The width of -1 is
// harmless because left justification never reads it.
std::int32_t Graphics::WriteColoredString(const std::wstring& text, std::int32_t x, std::int32_t y,
                                          std::int32_t oldColor) {
  PlumoFont::Guard hold(mFont);
  if (!mFont) return 0;
  PrepareDraw();
  const bool saved = mColorCodes;
  mColorCodes = true;
  const std::int32_t width = WriteString(text, x, y, -1, JUSTIFY_LEFT, true, 0, -1, oldColor);
  mColorCodes = saved;
  return width;
}

void Graphics::DrawStringClipped(const std::wstring& text, std::int32_t x, std::int32_t y) {
  PlumoFont::Guard hold(mFont);
  KTextFace* face = mFont ? mFont->Prepare() : nullptr;
  if (!face || text.empty()) return;
  PrepareDraw();
  const Rect box =
      Rect::Intersection(TranslatedRect(x, y, mFont->StringWidth(text) + kClippedExtraWidth,
                                        mFont->GetAscent() + kClippedExtraHeight),
                         mClipRect);
  const float left = static_cast<float>(x) + mTransX;
  const float top = static_cast<float>(y) + mTransY;
  // The face gets only the right and bottom edges of the intersection; the start position is
  // passed as it stands.
  const float right = static_cast<float>(box.x) + static_cast<float>(box.width);
  const float bottom = static_cast<float>(box.y) + static_cast<float>(box.height);
  DrawStyled(face, [&](float dx, float dy) {
    face->drawStringClippedF(text.c_str(), left + dx, top + dy, right, bottom, 0.0f, 0.0f, 0.0f, -1,
                             nullptr, 0, K_TEXT_UTF16);
  });
}

// Collects characters into a segment until a colour code ends it, then draws and measures that
// segment. Returns the total width without the codes; with draw false it only measures and leaves
// the colour alone.
std::int32_t Graphics::WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t justification, bool draw,
                                   std::int32_t start, std::int32_t length, std::int32_t oldColor) {
  PlumoFont::Guard hold(mFont);
  if (!mFont || !mFont->Prepare()) return 0;
  PrepareDraw();
  // Resolved before a code can change the colour, so "oldclr" means the colour at entry.
  if (oldColor == -1) oldColor = static_cast<std::int32_t>(mColor.ToInt());
  if (draw && (justification == JUSTIFY_CENTER || justification == JUSTIFY_RIGHT)) {
    // Measures by calling itself left-justified with draw off, which cannot recurse again. With
    // width 200 and w 80, centring adds 60 to x and right justification adds 120.
    const std::int32_t w =
        WriteString(text, x, y, width, JUSTIFY_LEFT, false, start, length, oldColor);
    x += justification == JUSTIFY_CENTER ? (width - w) / 2 : width - w;
  }

  const std::int64_t size = static_cast<std::int64_t>(text.size());
  const std::int64_t first = start < 0 ? 0 : start;
  // Summed in 64 bits, so a large start plus length cannot overflow. A negative length runs to the
  // end of the text, and a start past the end leaves the loop unentered.
  std::int64_t end = first + length;
  if (length < 0 || end > size) end = size;

  std::wstring segment;
  std::int32_t d = 0;
  for (std::int64_t i = first; i < end;) {
    const wchar_t c = text[static_cast<std::size_t>(i)];
    if (c != kCaret || !mColorCodes) {
      segment += c;
      ++i;
      continue;
    }
    // "a^^b" becomes "a^b"; the second caret must also lie inside the range.
    if (i + 1 < end && text[static_cast<std::size_t>(i + 1)] == kCaret) {
      segment += kCaret;
      i += 2;
      continue;
    }
    // A code cut off by the end of the range ends the text.
    if (i > end - kCodeLength) break;
    const std::wstring code = text.substr(static_cast<std::size_t>(i + 1), kCodeDigits);
    std::uint32_t rgb = 0;
    // Another code that begins with a small o leaves rgb at 0, which is black.
    if (code[0] == L'o') {
      if (code == L"oldclr") rgb = static_cast<std::uint32_t>(oldColor);
    } else {
      // Each digit shifts the earlier ones up four bits: "FF8000" gives 255, 128, 0.
      for (wchar_t digit : code) rgb = rgb << 4 | static_cast<std::uint32_t>(hexDigit(digit));
    }
    if (draw) {
      // The segment has to go out before SetColor, since it precedes the code. The code replaces
      // red, green and blue and keeps the current alpha.
      DrawStringPlain(segment, x + d, y);
      SetColor(Color(static_cast<std::int32_t>(rgb >> 16 & 0xFF),
                     static_cast<std::int32_t>(rgb >> 8 & 0xFF),
                     static_cast<std::int32_t>(rgb & 0xFF), mColor.mAlpha));
    }
    d += mFont->StringWidth(segment);
    segment.clear();
    // Skips the whole code; its eighth character is not checked.
    i += kCodeLength;
  }
  if (draw) DrawStringPlain(segment, x + d, y);
  return d + mFont->StringWidth(segment);
}

std::int32_t Graphics::WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                        std::int32_t width, std::int32_t lineSpacing,
                                        std::int32_t justification, bool draw) {
  PlumoFont::Guard hold(mFont);
  KTextFace* face = mFont ? mFont->Prepare() : nullptr;
  if (!face) return 0;
  PrepareDraw();
  // The spacing lives in the face, so it is borrowed here and must be put back on the way out; a
  // return added in between would leave it changed.
  const float savedSpacing = face->getYSpacing();
  face->setYSpacing(static_cast<float>(lineSpacing == -1 ? mFont->GetAscent() : lineSpacing));
  const std::int32_t align = faceAlign(justification);
  const std::int32_t height =
      face->getMultilineHeight(text.c_str(), x, x + width, y, align, 0.0f, -1.0f);
  if (draw) {
    const std::int32_t left = x + TruncToInt(mTransX);
    const std::int32_t top = y + TruncToInt(mTransY);
    DrawStyled(face, [&](float dx, float dy) {
      // DrawStyled passes whole offsets (0, 1 or 2), so the casts lose nothing.
      const std::int32_t ox = static_cast<std::int32_t>(dx);
      const std::int32_t oy = static_cast<std::int32_t>(dy);
      face->drawMultiline(text.c_str(), left + ox, left + ox + width, top + oy, align, 0.0f, -1.0f);
    });
  } else {
    const Color saved = mColor;
    ApplyFontColor(face);
    mColor = saved;
  }
  face->setYSpacing(savedSpacing);
  return height + mFont->GetAscent();
}

// Drops words from the end until the wrapped text fits the height, measuring again after each
// drop. A rect height of 0 or less turns fitting off, and a zero width draws nothing.
std::int32_t Graphics::WriteWordWrappedFit(const Rect& rect, const std::wstring& text,
                                           std::int32_t lineSpacing, std::int32_t justification,
                                           bool draw) {
  PlumoFont::Guard hold(mFont);
  if (!mFont || rect.width == 0) return 0;
  PrepareDraw();
  if (rect.height > 0 &&
      GetWordWrappedHeight(text, rect, lineSpacing, justification) > rect.height) {
    std::vector<std::wstring> words;
    SplitText(text, words, L"");
    std::wstring s = text;
    while (!words.empty() &&
           GetWordWrappedHeight(s, rect, lineSpacing, justification) > rect.height) {
      // Removes the last word and the one character before it: "one two" has 7 characters, 7 - 3 -
      // 1 keeps "one". For a lone word the result is -1, so the text stays whole and is written
      // even if too tall.
      const std::int64_t keep =
          static_cast<std::int64_t>(s.size()) - static_cast<std::int64_t>(words.back().size()) - 1;
      if (keep >= 0) s.resize(static_cast<std::size_t>(keep));
      words.pop_back();
    }
    return WriteWordWrapped(s, rect.x, rect.y, rect.width, lineSpacing, justification, draw);
  }
  return WriteWordWrapped(text, rect.x, rect.y, rect.width, lineSpacing, justification, draw);
}

std::int32_t Graphics::GetWordWrappedHeight(const std::wstring& text, std::int32_t width,
                                            std::int32_t lineSpacing, std::int32_t justification) {
  return WriteWordWrapped(text, 0, 0, width, lineSpacing, justification, false);
}

// Only the position and width of the rect matter here; its height is ignored.
std::int32_t Graphics::GetWordWrappedHeight(const std::wstring& text, const Rect& rect,
                                            std::int32_t lineSpacing, std::int32_t justification) {
  return WriteWordWrapped(text, rect.x, rect.y, rect.width, lineSpacing, justification, false);
}

}  // namespace Plumo

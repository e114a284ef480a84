// A framework drawing context that draws as the game's does and hands each text it writes, with
// where it stands as measured in its font, to the test; a text wrapped into a box comes whole.
#pragma once

#include <cstdint>
#include <string>

#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Rect.h"

namespace testsupport {

class TextMeasuringGraphics : public Plumo::Graphics {
 public:
  std::int32_t WriteString(const std::wstring& text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t justification, bool draw,
                           std::int32_t start, std::int32_t length,
                           std::int32_t oldColor) override {
    const std::int32_t result = Plumo::Graphics::WriteString(text, x, y, width, justification, draw,
                                                             start, length, oldColor);
    Plumo::PlumoFont* font = GetFont();
    if (draw && font != nullptr && !text.empty()) {
      const std::int32_t w = font->StringWidth(text);
      std::int32_t left = x;
      if (justification == Plumo::JUSTIFY_CENTER) left += (width - w) / 2;
      if (justification == Plumo::JUSTIFY_RIGHT) left += width - w;
      OnText(text, left, y, w, *font);
    }
    return result;
  }
  std::int32_t WriteWordWrapped(const std::wstring& text, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t lineSpacing,
                                std::int32_t justification, bool draw) override {
    const std::int32_t height =
        Plumo::Graphics::WriteWordWrapped(text, x, y, width, lineSpacing, justification, draw);
    Plumo::PlumoFont* font = GetFont();
    if (draw && font != nullptr && !text.empty())
      OnWrappedText(text, Plumo::Rect(x, y, width, height), lineSpacing, justification, *font);
    return height;
  }

 protected:
  // A written text: its left edge and top, its width in the font.
  virtual void OnText(const std::wstring& text, std::int32_t left, std::int32_t top,
                      std::int32_t width, Plumo::PlumoFont& font) = 0;
  // A text wrapped into the box's width from its top, as high as the wrapping measures it.
  virtual void OnWrappedText(const std::wstring&, const Plumo::Rect&, std::int32_t, std::int32_t,
                             Plumo::PlumoFont&) {}
};

}  // namespace testsupport

// The text entry field under arbitrary input: the first bytes choose the width, the limits and
// the mask, the rest are steps (keys with modifiers, characters, pastes, clicks and drags).
// After every step the caret lies within the text and the selection's other end is none or
// within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/text/KText.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/EditWidget.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/widgets/WidgetManager.h"

namespace {

// Glyph widths of 0 to 12 pixels: some characters cannot be typed.
std::vector<KTextGlyphRecord> records() {
  std::vector<KTextGlyphRecord> table;
  for (std::uint32_t c = 32; c < 256; ++c) {
    const auto advance = static_cast<std::int16_t>(c % 13);
    table.push_back({c, 0, 0, 7, 15, advance, 16, 0, 0, 0});
  }
  table.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return table;
}

class FuzzApp : public Plumo::PlumoAppBase {
 public:
  void SetCursor(int) override {}
  void SetClipboard(const std::wstring& text) override { mClipboard = text; }
  std::wstring GetClipboard() override { return mClipboard; }
  std::wstring mClipboard;
};

const std::int32_t kKeys[] = {0, 3, 7, 22, 23, 93, 94, 95, 5, 8, 65, 100};

// SetText is the owner's and not limited: limits are checked only after input.
void check(Plumo::EditWidget& edit, bool limited) {
  const auto length = static_cast<std::int32_t>(edit.mText.size());
  if (edit.mCursor < 0 || edit.mCursor > length) std::abort();
  if (edit.mAnchor != -1 && (edit.mAnchor < 0 || edit.mAnchor > length)) std::abort();
  if (limited && edit.mMaxChars >= 0 && length > edit.mMaxChars) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<KTextGlyphRecord> table = records();
  if (size < 4) return 0;
  KText face;
  face.loadFontTable(table.data());
  Plumo::PlumoFont font;
  font.SetTextFace(&face);
  font.mHeight = 16;
  FuzzApp app;
  Plumo::WidgetManager manager(&app);
  manager.SetMouseRects(Plumo::Rect(0, 0, 400, 40), Plumo::Rect(0, 0, 400, 40));
  {
    Plumo::EditWidget edit(1, nullptr);
    edit.SetFont(&font);
    edit.Resize(0, 0, data[0], 30);
    edit.mMaxChars = data[1] == 255 ? -1 : data[1] % 40;
    edit.mMaxPixels = data[2] == 255 ? -1 : data[2];
    edit.mMaskChar = data[3] % 4 == 0 ? u'*' : 0;
    manager.AddWidget(&edit);
    manager.SetFocus(&edit);
    for (std::size_t i = 4; i + 1 < size; i += 2) {
      const std::uint8_t op = data[i];
      const std::uint8_t arg = data[i + 1];
      switch (op % 8) {
        case 0:
          manager.KeyChar(static_cast<char16_t>(arg));
          break;
        case 1:  // copy, cut, paste or undo
          manager.KeyChar(static_cast<char16_t>(arg % 4 == 0   ? 3
                                                : arg % 4 == 1 ? 24
                                                : arg % 4 == 2 ? 22
                                                               : 26));
          break;
        case 2:
          manager.KeyDown(kKeys[arg % std::size(kKeys)]);
          break;
        case 3:
          manager.KeyUp(kKeys[arg % std::size(kKeys)]);
          break;
        case 4:  // a clipboard text of repeated and line-break characters
          app.mClipboard.assign(arg % 17, static_cast<wchar_t>(arg % 3 == 0 ? L'\n' : arg));
          break;
        case 5:
          manager.MouseMove(arg, 10);
          break;
        case 6:
          manager.MouseDown(arg, 10, arg % 3 == 0 ? 2 : 1);
          break;
        case 7:
          manager.MouseUp(arg, 10, arg % 3 == 0 ? 2 : 1);
          break;
      }
      check(edit, true);
    }
    edit.SetText(std::wstring(data[0] % 50, L'w'), data[1] % 2 == 0);
    check(edit, false);
    manager.RemoveWidget(&edit);
  }
  font.SetTextFace(nullptr);
  return 0;
}

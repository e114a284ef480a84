// Font description files over arbitrary bytes: the reader, the numbers, the table handed to the
// bitmap face and its measuring. Without an application, glyph pages are skipped.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/text/KText.h"
#include "framework/fonts/PlumoFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool extras = (KText::setTextEncoding(K_TEXT_UTF16), true);
  (void)extras;
  Plumo::PlumoFont font;
  if (!font.LoadXMLData(data, size, L"fonts\\fuzz.xml")) return 0;
  font.Prepare();
  font.StringWidth(L"Hello, World! \x00E9\x20AC\xD83D\xDE00");
  for (wchar_t c : {L'A', L'\0', L'\x20AC', L'\xFFFF'}) font.CharWidth(c);
  font.GetHeight();
  font.GetLineSpacing();
  font.SetKerning(3);
  std::unique_ptr<Plumo::PlumoFont> copy(font.Duplicate());
  copy->StringWidth(L"Hello");
  return 0;
}

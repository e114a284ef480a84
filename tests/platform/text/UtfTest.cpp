#include <gtest/gtest.h>

#include "platform/text/Utf.h"

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::string utf8 = "k\xC3\xA4rcher-\xF0\x9F\x90\x8C \xE2\x82\xAC";  // "kärcher-🐌 €"
  const std::wstring wide = platform::utf8ToUtf16(utf8);
  // The snail is above U+FFFF: two UTF-16 units.
  ASSERT_EQ(wide.size(), 12u);
  EXPECT_EQ(wide[1], 0xE4);
  EXPECT_EQ(wide[8], 0xD83D);
  EXPECT_EQ(wide[9], 0xDC0C);
  EXPECT_EQ(platform::utf16ToUtf8(wide), utf8);
}

TEST(Utf, BrokenInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::wstring wide;
  };
  const Case cases[] = {
      {"\xC3", L"\xFFFD"},                      // cut sequence
      {"\xE2\x82", L"\xFFFD\xFFFD"},            // cut three-byte sequence
      {"\xC0\xAF", L"\xFFFD\xFFFD"},            // over-long form
      {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},  // encoded surrogate
      {"a\xFF"
       "b",
       L"a\xFFFD"
       L"b"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.wide) << c.utf8;

  // An unpaired surrogate on the wide side.
  EXPECT_EQ(platform::utf16ToUtf8(std::wstring(1, wchar_t(0xD800)) + L"x"), "\xEF\xBF\xBDx");
}

}  // namespace

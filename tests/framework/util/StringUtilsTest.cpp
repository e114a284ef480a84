/*
 * Checks the text helpers, mostly through tables of input and expected result. The number parsers
 * report success and also store a value when they fail. Conversion between narrow and wide text
 * maps each byte to the character with the same code. The formatting tests use results from empty
 * to very long, to show that length never cuts the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/StringUtils.h"

namespace Plumo {
namespace {

TEST(StringToInt, ParsesTheGrammarAndRejectsTheRest) {
  struct Case {
    const wchar_t* text;
    bool ok;
    std::int32_t value;
  };
  // A bare "-" or "0X" counts as zero, and a sign cannot be combined with hexadecimal. Decimal
  // input must fit in int32_t, but hexadecimal may use all 32 bits, so 0xFFFFFFFF becomes -1.
  const Case cases[] = {
      {L"42", true, 42},
      {L"-17", true, -17},
      {L"0x1F", true, 31},
      {L"0Xff", true, 255},
      {L"0X", true, 0},
      {L"-", true, 0},
      {L"0", true, 0},
      {L"-0x10", false, 0},
      {L"12a", false, 0},
      {L"x1", false, 0},
      {L"", false, 0},
      {L" 1", false, 0},
      {L"+1", false, 0},
      {L"2147483647", true, 2147483647},
      {L"-2147483648", true, -2147483647 - 1},
      {L"2147483648", false, 0},
      {L"-2147483649", false, 0},
      {L"99999999999999999999", false, 0},
      {L"0x7FFFFFFF", true, 2147483647},
      {L"0xFFFFFFFF", true, -1},
      {L"0x100000000", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects 1234, so a rejected text must have overwritten it with 0.
    std::int32_t value = 1234;
    EXPECT_EQ(StringToInt(c.text, value), c.ok) << "text " << WStringToString(c.text);
    EXPECT_EQ(value, c.value) << "text " << WStringToString(c.text);
  }
}

TEST(StringToDouble, ParsesDigitsWithAnOptionalFraction) {
  struct Case {
    const wchar_t* text;
    bool ok;
    double value;
  };
  // Digits may be absent on either side of the point, but exponents, a second point and trailing
  // letters are refused.
  const Case cases[] = {
      {L"3.25", true, 3.25}, {L".5", true, 0.5},    {L"7.", true, 7.0},
      {L"-0.5", true, -0.5}, {L"1e3", false, 0.0},  {L"1.2.3", false, 0.0},
      {L"", false, 0.0},     {L"1.5x", false, 0.0}, {L"-", true, 0.0},
  };
  for (const Case& c : cases) {
    double value = 99.0;
    EXPECT_EQ(StringToDouble(c.text, value), c.ok) << WStringToString(c.text);
    EXPECT_DOUBLE_EQ(value, c.value) << WStringToString(c.text);
  }
}

TEST(CaseMapping, ChangesOnlyAsciiLetters) {
  // The characters [, ` and { sit right beside the ASCII letter ranges, so they catch a bound that
  // is off by one.
  EXPECT_EQ(StringToUpper(L"abz\u00e9\u00ff1[`{"), L"ABZ\u00e9\u00ff1[`{");
  EXPECT_EQ(StringToLower(L"ABZ\u00c9\u00de@[Q"), L"abz\u00c9\u00de@[q");
}

TEST(Latin1, EveryByteRoundTripsAndWiderTextBecomesEmpty) {
  std::string all;
  // Starts at 1 to leave out the zero byte, so byte b is found at index b - 1 and 0xE9 at index
  // 0xE8 below.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::wstring wide = StringToWString(all);
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(wide[0xE8], L'\u00e9');
  EXPECT_EQ(WStringToString(wide), all);

  // One character above 0xFF empties the whole result, not just its own place.
  EXPECT_EQ(WStringToString(L"price \u20ac5"), "");
  std::string filled = "old";
  WStringToString(filled, L"\u0100");
  EXPECT_EQ(filled, "");
  std::wstring wideOut = L"old";
  StringToWString(wideOut, "\xff");
  EXPECT_EQ(wideOut, L"\u00ff");
}

TEST(StrFormat, NarrowResultsOfAnyLengthAreWhole) {
  // The values around 160 test one character on each side of that length.
  for (const std::size_t length : {0u, 1u, 159u, 160u, 161u, 200u, 5000u, 2000000u}) {
    const std::string expected(length, 'x');
    EXPECT_EQ(StrFormat("%s", expected.c_str()), expected) << length;
  }
  EXPECT_EQ(StrFormat("%d-%05.2f-%s", 7, 3.14159, "end"), "7-03.14-end");
}

// In wide formats %s takes wide text and %S narrow text, the reverse of what standard C does with
// wprintf.
TEST(StrFormat, WideFormatsTakeWideTextForPercentS) {
  const std::wstring name = L"caf\u00e9 \u20ac";
  EXPECT_EQ(StrFormat(L"[%s|%d|%c|%%]", name.c_str(), -3, L'\u00e9'),
            L"[caf\u00e9 \u20ac|-3|\u00e9|%]");
  EXPECT_EQ(StrFormat(L"%S and %hs", "narrow", "short"), L"narrow and short");
  // 2.25 lies exactly halfway and is rounded to the even digit, giving 2.2, padded on the left to
  // width 5.
  EXPECT_EQ(StrFormat(L"%5.1f|%ld|%hd", 2.25, 123456789L, 7), L"  2.2|123456789|7");
  for (const std::size_t length : {160u, 161u, 1000u, 300000u}) {
    const std::wstring expected(length, L'\u00e9');
    EXPECT_EQ(StrFormat(L"%s", expected.c_str()), expected) << length;
  }
}

TEST(EncodeXmlEntities, EscapesSpecialsAndRunsOfBlanks) {
  // The first blank of a run stays a plain space and each further one becomes an entity, so single
  // blanks between words are untouched.
  EXPECT_EQ(EncodeXmlEntities(L"   "), L" &nbsp;&nbsp;");
  EXPECT_EQ(EncodeXmlEntities(L"a  b"), L"a &nbsp;b");
  EXPECT_EQ(EncodeXmlEntities(L"a b c"), L"a b c");
  EXPECT_EQ(EncodeXmlEntities(L"<\"&'>\n"), L"&lt;&quot;&amp;&apos;&gt;&cr;");
  EXPECT_EQ(EncodeXmlEntities(L"\u00e9\t"), L"\u00e9\t");
}

TEST(SplitText, SkipsEmptyTokensAndReportsTheLastEnd) {
  // The existing entry shows that tokens are appended and the vector is not cleared first.
  std::vector<std::wstring> tokens{L"kept"};
  // Each character of the separator text splits on its own, so ", " is two separators with an
  // empty token between them, which is dropped. Reaching the end of the text gives npos.
  EXPECT_EQ(SplitText(L"a, b,,c", tokens, L", "), std::wstring::npos);
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"kept", L"a", L"b", L"c"}));

  tokens.clear();
  EXPECT_EQ(SplitText(L"  alpha beta ", tokens, L""), std::wstring::npos);
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"alpha", L"beta"}));

  tokens.clear();
  EXPECT_EQ(SplitText(L";;;", tokens, L";"), std::wstring::npos);
  EXPECT_TRUE(tokens.empty());

  tokens.clear();
  // Tabs and newlines split here just as blanks did above.
  SplitText(L"x\ty\nz", tokens, L"");
  EXPECT_EQ(tokens, (std::vector<std::wstring>{L"x", L"y", L"z"}));
}

}  // namespace
}  // namespace Plumo

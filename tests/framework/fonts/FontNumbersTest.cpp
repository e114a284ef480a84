// The description file's numbers: what converts, and how out-of-range values saturate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/fonts/FontNumbers.h"

namespace {

using Plumo::CeilTo16;
using Plumo::FloorTo16;
using Plumo::ReadFontFloat;
using Plumo::ReadFontInt;

// Parsing skips leading white space, takes an optional sign and stops at the first character that
// is no decimal digit, so "  -7px" gives -7 and "0x10" gives 0. The sign needs a digit right after
// it: " + 1" does not convert.
TEST(FontNumbers, IntegersReadAsTheLeadingDecimalNumberAndSaturate) {
  struct Case {
    const wchar_t* text;
    bool converts;
    std::int32_t value;
  } cases[] = {
      {L"20", true, 20},
      {L"  -7px", true, -7},
      {L"+3", true, 3},
      {L"\t\n12", true, 12},
      {L"2147483647", true, 2147483647},
      {L"2147483648", true, 2147483647},
      {L"-2147483648", true, -2147483647 - 1},
      {L"-2147483649", true, -2147483647 - 1},
      {L"99999999999999999999999999", true, 2147483647},
      {L"-99999999999999999999999999", true, -2147483647 - 1},
      {L"0x10", true, 0},
      {L"", false, 99},
      {L"abc", false, 99},
      {L"-", false, 99},
      {L" + 1", false, 99},
      {L"\x0661", false, 99},  // an Arabic-Indic digit is no digit here
  };
  for (const Case& c : cases) {
    // Rows that do not convert expect 99 too, which checks that a failed read leaves the caller's
    // value as it was.
    std::int32_t value = 99;
    EXPECT_EQ(ReadFontInt(c.text, value), c.converts) << c.text;
    EXPECT_EQ(value, c.value);
  }
}

// An exponent without digits is left unread, so "7e" gives 7, while "e5" has no number in front
// and fails. Underflow counts as a conversion to 0.
TEST(FontNumbers, FloatsReadFractionsAndExponents) {
  struct Case {
    const wchar_t* text;
    bool converts;
    float value;
  } cases[] = {
      {L"3.7", true, 3.7f},
      {L" -1.5", true, -1.5f},
      {L".5", true, 0.5f},
      {L"5.", true, 5.0f},
      {L"1e3", true, 1000.0f},
      {L"2.5E-1x", true, 0.25f},
      {L"7e", true, 7.0f},
      {L"0001.25", true, 1.25f},
      {L"1e-400", true, 0.0f},
      {L"0.00000000000000000000000000000000000000000000000000001e-400", true, 0.0f},
      {L".", false, 42.0f},
      {L"", false, 42.0f},
      {L"nan", false, 42.0f},
      {L"e5", false, 42.0f},
  };
  for (const Case& c : cases) {
    float value = 42.0f;
    EXPECT_EQ(ReadFontFloat(c.text, value), c.converts) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
  // Overflow converts as well, to an infinity with the sign of the text. 1e400 is too large even
  // for a double, -1e39 only for a float, and 3.4e38 lies just under the float maximum of about
  // 3.4028e38.
  float value = 0.0f;
  ASSERT_TRUE(ReadFontFloat(L"1e400", value));
  EXPECT_EQ(value, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(ReadFontFloat(L"-1e39", value));
  EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(ReadFontFloat(L"3.4e38", value));
  EXPECT_TRUE(std::isfinite(value));
}

TEST(FontNumbers, RoundingToSixteenBitsSaturates) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    std::int16_t floor, ceil;
  } cases[] = {
      {3.7f, 3, 4},
      {3.2f, 3, 4},
      {-1.5f, -2, -1},
      {0.0f, 0, 0},
      {32767.5f, 32767, 32767},
      {-32768.5f, -32768, -32768},
      {1e9f, 32767, 32767},
      {-1e9f, -32768, -32768},
      {inf, 32767, 32767},
      {-inf, -32768, -32768},
      {std::nanf(""), 0, 0},
  };
  for (const Case& c : cases) {
    // The floor of -32768.5 would be -32769 and is held at -32768; NaN, which has no defined cast
    // to an integer, gives 0.
    EXPECT_EQ(FloorTo16(c.value), c.floor) << c.value;
    EXPECT_EQ(CeilTo16(c.value), c.ceil) << c.value;
  }
}

TEST(FontNumbers, SumsAndDifferencesSaturate) {
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(Plumo::SaturatingAdd(20, 2), 22);
  EXPECT_EQ(Plumo::SaturatingAdd(max - 1, 2), max);
  EXPECT_EQ(Plumo::SaturatingAdd(min, -1), min);
  // The sum is formed in 64 bits, because max + 5 would overflow 32 bits before the call.
  EXPECT_EQ(Plumo::Saturate32(std::int64_t{max} + 5), max);
  EXPECT_EQ(Plumo::Saturate32(std::int64_t{min} - 5), min);
}

}  // namespace

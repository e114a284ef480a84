/*
 * Checks line wrapping against a table of texts, character limits and expected results, covering
 * blanks, words longer than the limit, existing line breaks and a limit of 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/LineWrap.h"

namespace {

TEST(LineWrapTest, LongLinesBreakAtTheirLastBlankWithinTheLimit) {
  // A blank just past the limit still serves as the break: "one two" fills width 7 and the eighth
  // character becomes the newline. Width 3 cuts "three" into "thr" and "ee".
  const struct {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"short line", 20, "short line"},
      {"", 5, ""},
      {"one two three", 7, "one two\nthree"},
      {"one two three", 8, "one two\nthree"},
      {"one two three", 3, "one\ntwo\nthr\nee"},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"first line\nsecond line here", 11, "first line\nsecond line\nhere"},
      {"a\n\nb", 1, "a\n\nb"},
      // Characters, not bytes: "é" and "ж" are two bytes each.
      {"\xc3\xa9\xc3\xa9\xc3\xa9 \xd0\xb6\xd0\xb6", 4,
       "\xc3\xa9\xc3\xa9\xc3\xa9\n\xd0\xb6\xd0\xb6"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2,
       "\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"no limit", 0, "no limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    EXPECT_EQ(platform::wrapLines(c.text, c.width), c.wrapped);
  }
}

}  // namespace

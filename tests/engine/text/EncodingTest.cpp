/*
 * Checks the static text coder by writing characters into a buffer and reading them back. Position
 * counts code units, not bytes or characters, and each call moves it on, so one variable carries a
 * walk through the text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/text/KTextFace.h"

namespace {

// For an id it does not know, the decoder hands back the id itself (7 here) and leaves the
// position alone.
TEST(TextEncoding, UnknownIdsReadAndWriteNothing) {
  const std::uint8_t text[] = {0x41, 0};
  std::int32_t pos = 0;
  EXPECT_EQ(KTextFace::decodeChar(7, text, &pos, true), 7u);
  EXPECT_EQ(pos, 0);
  std::uint8_t out[4] = {1, 1, 1, 1};
  KTextFace::encodeChar(7, out, &pos, 0x41);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(KTextFace::countChars(7, text), 0);
}

TEST(TextEncoding, RoundTripsEveryFormThroughEncodeAndDecode) {
  const std::uint32_t codePoints[] = {0x41,   0xE9,    0x7FF,   0x800,   0x4E2D,
                                      0xFFFD, 0x10000, 0x1F600, 0x10FFFF};
  for (std::int32_t encoding = K_TEXT_UTF8; encoding <= K_TEXT_UTF32; ++encoding) {
    std::uint32_t storage[64] = {};
    std::int32_t pos = 0;
    // The zeroed buffer supplies the terminator that countChars needs.
    for (std::uint32_t c : codePoints) KTextFace::encodeChar(encoding, storage, &pos, c);
    EXPECT_EQ(KTextFace::countChars(encoding, storage), 9) << encoding;
    std::int32_t read = 0;
    for (std::uint32_t c : codePoints) {
      EXPECT_EQ(KTextFace::decodeChar(encoding, storage, &read, true), c) << encoding;
    }
    EXPECT_EQ(read, pos);
    // Backward decoding starts one past the last character and must end at 0, which shows that it
    // steps over whole sequences.
    for (int i = 8; i >= 0; --i) {
      EXPECT_EQ(KTextFace::decodeChar(encoding, storage, &read, false), codePoints[i]) << encoding;
    }
    EXPECT_EQ(read, 0);
  }
}

TEST(TextEncoding, CountsCharactersByTheirLeadUnits) {
  const std::uint8_t hello[] = {0x68, 0xC3, 0xA9, 0x6C, 0x6C, 0x6F, 0};
  EXPECT_EQ(KTextFace::countChars(K_TEXT_UTF8, hello), 5);
  EXPECT_EQ(KTextFace::countChars(K_TEXT_8BIT, hello), 6);
  const wchar_t pair[] = {0xD83D, 0xDE00, 0x41, 0};
  EXPECT_EQ(KTextFace::countChars(K_TEXT_UTF16, pair), 2);
  // A lone high surrogate is not counted, although the decoder yields it.
  const wchar_t lone[] = {0xD83D, 0x41, 0};
  EXPECT_EQ(KTextFace::countChars(K_TEXT_UTF16, lone), 1);
  EXPECT_EQ(KTextFace::countChars(K_TEXT_UTF32, nullptr), 0);
}

}  // namespace

/*
 * Pins the coder's exact bytes and positions, where a round trip alone could hide matching errors
 * in encoder and decoder. Tables of literal byte sequences go through mark detection, decoding in
 * both directions and encoding. One signed position passes through each call and counts units of
 * the encoding, so it is 2 after a UTF-16 pair and 4 after the same character in UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/text/KTextFace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(KTextFaceEncoding, ByteOrderMarks) {
  struct Case {
    Bytes bytes;
    std::int32_t encoding;
  };
  // A mark counts only when at least one more byte follows it: EF BB BF alone falls back to 8-bit,
  // as does FF FE alone. Text without a mark also succeeds, as 8-bit.
  const Case cases[] = {
      {{0xEF, 0xBB, 0xBF, 0x41}, K_TEXT_UTF8},
      {{0xEF, 0xBB, 0xBF}, K_TEXT_8BIT},
      {{0xFF, 0xFE, 0x41}, K_TEXT_UTF16LE},
      {{0xFE, 0xFF, 0x00}, K_TEXT_UTF16BE},
      {{0xFF, 0xFE}, K_TEXT_8BIT},
      {{0x3C, 0x61, 0x3E}, K_TEXT_8BIT},
  };
  for (const Case& c : cases) {
    std::int32_t encoding = -7;
    EXPECT_TRUE(
        KTextFace::detectBom(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()), &encoding));
    EXPECT_EQ(encoding, c.encoding);
  }
  // With no bytes or no text the call returns false and leaves the output as it was; -7 stands for
  // a value it would not write.
  std::int32_t untouched = -7;
  const std::uint8_t one = 0x41;
  EXPECT_FALSE(KTextFace::detectBom(&one, 0, &untouched));
  EXPECT_FALSE(KTextFace::detectBom(nullptr, 4, &untouched));
  EXPECT_EQ(untouched, -7);
}

TEST(KTextFaceEncoding, Utf8DecodesForwardAndBackward) {
  const Bytes smiley{0xF0, 0x9F, 0x98, 0x80, 0x00};
  std::int32_t position = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, smiley.data(), &position, true), 0x1F600u);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, smiley.data(), &position, false), 0x1F600u);
  EXPECT_EQ(position, 0);

  // A 0 inside a sequence stops the decoder on it.
  const Bytes cut{0xE2, 0x82, 0x00, 0x41};
  position = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, cut.data(), &position, true), 0u);
  EXPECT_EQ(position, 2);

  // A stray continuation byte is its own character.
  const Bytes stray{0xA9, 0x00};
  position = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, stray.data(), &position, true), 0xA9u);
  EXPECT_EQ(position, 1);

  const Bytes latin1{0xE9};
  position = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_8BIT, latin1.data(), &position, true), 0xE9u);
  // Id 42 comes back as the character, and the position stays at the 1 left by the call before.
  EXPECT_EQ(KTextFace::decodeChar(42, latin1.data(), &position, true), 42u);
  EXPECT_EQ(position, 1);
}

TEST(KTextFaceEncoding, Utf16PairsInEveryByteOrder) {
  // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  const wchar_t machine[] = {wchar_t(0xD83D), wchar_t(0xDE00), 0};
  const Bytes little{0x3D, 0xD8, 0x00, 0xDE, 0, 0};
  const Bytes big{0xD8, 0x3D, 0xDE, 0x00, 0, 0};
  const struct {
    std::int32_t encoding;
    const void* text;
  } cases[] = {
      {K_TEXT_UTF16, machine}, {K_TEXT_UTF16LE, little.data()}, {K_TEXT_UTF16BE, big.data()}};
  for (const auto& c : cases) {
    std::int32_t position = 0;
    EXPECT_EQ(KTextFace::decodeChar(c.encoding, c.text, &position, true), 0x1F600u);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(KTextFace::decodeChar(c.encoding, c.text, &position, false), 0x1F600u);
    EXPECT_EQ(position, 0);
  }
  // A lone high surrogate is returned as itself.
  const wchar_t lone[] = {wchar_t(0xD800), L'A', 0};
  std::int32_t position = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF16, lone, &position, true), 0xD800u);
  EXPECT_EQ(position, 1);
}

TEST(KTextFaceEncoding, EncodesOneCodePoint) {
  struct Case {
    std::int32_t encoding;
    std::uint32_t codePoint;
    Bytes bytes;
  };
  // The values sit on the limits of each form: 0x7FF is the last code point that fits two UTF-8
  // bytes. What an encoding cannot hold, such as 0x100 in 8-bit or 0x110000, is written as a
  // question mark (0x3F).
  const Case cases[] = {
      {K_TEXT_UTF8, 0x41, {0x41}},
      {K_TEXT_UTF8, 0x7FF, {0xDF, 0xBF}},
      {K_TEXT_UTF8, 0xFFFF, {0xEF, 0xBF, 0xBF}},
      {K_TEXT_UTF8, 0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
      {K_TEXT_UTF8, 0x110000, {0x3F}},
      {K_TEXT_8BIT, 0xE9, {0xE9}},
      {K_TEXT_8BIT, 0x100, {0x3F}},
      {K_TEXT_UTF16LE, 0x20AC, {0xAC, 0x20}},
      {K_TEXT_UTF16LE, 0x1F600, {0x3D, 0xD8, 0x00, 0xDE}},
      {K_TEXT_UTF16BE, 0x1F600, {0xD8, 0x3D, 0xDE, 0x00}},
      {K_TEXT_UTF16BE, 0x110000, {0x00, 0x3F}},
  };
  for (const Case& c : cases) {
    std::uint8_t out[8] = {};
    std::int32_t position = 0;
    KTextFace::encodeChar(c.encoding, out, &position, c.codePoint);
    // The position is in units, so it is scaled to bytes before it is compared with the expected
    // length.
    const std::int32_t unitSize =
        (c.encoding == K_TEXT_UTF16LE || c.encoding == K_TEXT_UTF16BE) ? 2 : 1;
    ASSERT_EQ(position * unitSize, static_cast<std::int32_t>(c.bytes.size())) << c.codePoint;
    EXPECT_EQ(Bytes(out, out + c.bytes.size()), c.bytes) << c.codePoint;
  }
  wchar_t wide[3] = {};
  std::int32_t position = 0;
  KTextFace::encodeChar(K_TEXT_UTF16, wide, &position, 0x1F600);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(wide[0], wchar_t(0xD83D));
  EXPECT_EQ(wide[1], wchar_t(0xDE00));
  std::uint8_t none[4] = {};
  position = 0;
  KTextFace::encodeChar(9, none, &position, 0x41);
  EXPECT_EQ(position, 0);
}

}  // namespace

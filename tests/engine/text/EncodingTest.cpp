#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/text/KTextFace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct BomCase {
  Bytes bytes;
  std::int32_t expected;
};

TEST(TextEncoding, DetectsByteOrderMarksOnlyWithRoomBehindThem) {
  const BomCase cases[] = {
      {{0xEF, 0xBB, 0xBF, 0x41}, K_TEXT_UTF8},
      {{0xEF, 0xBB, 0xBF}, K_TEXT_8BIT},
      {{0xFF, 0xFE, 0x41}, K_TEXT_UTF16LE},
      {{0xFE, 0xFF, 0x00}, K_TEXT_UTF16BE},
      {{0xFF, 0xFE}, K_TEXT_8BIT},
      {{0x3C, 0x3F, 0x78, 0x6D}, K_TEXT_8BIT},
  };
  for (const BomCase& c : cases) {
    std::int32_t encoding = 99;
    EXPECT_TRUE(
        KTextFace::detectBom(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()), &encoding));
    EXPECT_EQ(encoding, c.expected) << "first byte " << int(c.bytes[0]) << ", " << c.bytes.size();
  }
  std::int32_t untouched = 99;
  const std::uint8_t one = 0xEF;
  EXPECT_FALSE(KTextFace::detectBom(&one, 0, &untouched));
  EXPECT_FALSE(KTextFace::detectBom(nullptr, 4, &untouched));
  EXPECT_EQ(untouched, 99);
}

TEST(TextEncoding, DecodesUtf8BothWaysAndStopsAtACutSequence) {
  const std::uint8_t smile[] = {0xF0, 0x9F, 0x98, 0x80, 0};
  std::int32_t pos = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, smile, &pos, true), 0x1F600u);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, smile, &pos, false), 0x1F600u);
  EXPECT_EQ(pos, 0);

  // The terminator inside a sequence ends the text there; nothing behind it is read.
  const std::uint8_t cut[] = {0xE2, 0x82, 0x00, 0x41};
  pos = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, cut, &pos, true), 0u);
  EXPECT_EQ(pos, 2);

  const std::uint8_t stray[] = {0xA9, 0};
  pos = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF8, stray, &pos, true), 0xA9u);
  EXPECT_EQ(pos, 1);
}

TEST(TextEncoding, DecodesSurrogatePairsInEveryUtf16Form) {
  const wchar_t machine[] = {0xD83D, 0xDE00, 0};
  const std::uint8_t little[] = {0x3D, 0xD8, 0x00, 0xDE, 0, 0};
  const std::uint8_t big[] = {0xD8, 0x3D, 0xDE, 0x00, 0, 0};
  const struct {
    std::int32_t encoding;
    const void* text;
  } forms[] = {{K_TEXT_UTF16, machine}, {K_TEXT_UTF16LE, little}, {K_TEXT_UTF16BE, big}};
  for (const auto& f : forms) {
    std::int32_t pos = 0;
    EXPECT_EQ(KTextFace::decodeChar(f.encoding, f.text, &pos, true), 0x1F600u) << f.encoding;
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(KTextFace::decodeChar(f.encoding, f.text, &pos, false), 0x1F600u) << f.encoding;
    EXPECT_EQ(pos, 0);
  }
  // A lone high surrogate comes out as itself and leaves the next unit for the next call.
  const wchar_t lone[] = {0xD83D, 0x41, 0};
  std::int32_t pos = 0;
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF16, lone, &pos, true), 0xD83Du);
  EXPECT_EQ(KTextFace::decodeChar(K_TEXT_UTF16, lone, &pos, true), 0x41u);
}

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

struct EncodeCase {
  std::int32_t encoding;
  std::uint32_t codePoint;
  Bytes expected;
};

TEST(TextEncoding, EncodesWhatFitsAndAQuestionMarkForTheRest) {
  const EncodeCase cases[] = {
      {K_TEXT_UTF8, 0x7FF, {0xDF, 0xBF}},
      {K_TEXT_UTF8, 0xFFFF, {0xEF, 0xBF, 0xBF}},
      {K_TEXT_UTF8, 0x10FFFF, {0xF4, 0x8F, 0xBF, 0xBF}},
      {K_TEXT_UTF8, 0x110000, {0x3F}},
      {K_TEXT_8BIT, 0xE9, {0xE9}},
      {K_TEXT_8BIT, 0x100, {0x3F}},
      {K_TEXT_UTF16BE, 0x1F600, {0xD8, 0x3D, 0xDE, 0x00}},
      {K_TEXT_UTF16LE, 0x1F600, {0x3D, 0xD8, 0x00, 0xDE}},
      {K_TEXT_UTF16BE, 0x110000, {0x00, 0x3F}},
  };
  for (const EncodeCase& c : cases) {
    std::uint8_t out[8] = {};
    std::int32_t pos = 0;
    KTextFace::encodeChar(c.encoding, out, &pos, c.codePoint);
    const std::size_t unit = c.encoding >= K_TEXT_UTF16 ? 2 : 1;
    EXPECT_EQ(static_cast<std::size_t>(pos) * unit, c.expected.size()) << std::hex << c.codePoint;
    EXPECT_EQ(Bytes(out, out + c.expected.size()), c.expected) << std::hex << c.codePoint;
  }
}

TEST(TextEncoding, RoundTripsEveryFormThroughEncodeAndDecode) {
  const std::uint32_t codePoints[] = {0x41,   0xE9,    0x7FF,   0x800,   0x4E2D,
                                      0xFFFD, 0x10000, 0x1F600, 0x10FFFF};
  for (std::int32_t encoding = K_TEXT_UTF8; encoding <= K_TEXT_UTF32; ++encoding) {
    std::uint32_t storage[64] = {};
    std::int32_t pos = 0;
    for (std::uint32_t c : codePoints) KTextFace::encodeChar(encoding, storage, &pos, c);
    EXPECT_EQ(KTextFace::countChars(encoding, storage), 9) << encoding;
    std::int32_t read = 0;
    for (std::uint32_t c : codePoints) {
      EXPECT_EQ(KTextFace::decodeChar(encoding, storage, &read, true), c) << encoding;
    }
    EXPECT_EQ(read, pos);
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

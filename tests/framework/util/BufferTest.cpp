/*
 * Checks a byte buffer that is read by bit position, and the two functions that move whole buffers
 * to and from files. Most tests fill a buffer, compare its raw bytes with a literal list, then
 * read the values back in the order they were written. Writing appends, while reading moves a
 * separate position that starts at bit 0, so one buffer can serve both halves of a test. The file
 * tests share a fixture that gives each test its own temporary folder and confirm results through
 * plain streams and file system calls instead of the functions under test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "engine/core/KResource.h"
#include "framework/util/Buffer.h"
#include "platform/text/Utf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDataHome.h"

namespace Plumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes without moving the read position, so a test can call this and then still read
// from the start. An empty buffer has a null data pointer, which is turned into an empty vector.
Bytes contents(const Buffer& buffer) {
  const std::uint8_t* p = buffer.GetDataPtr();
  return p ? Bytes(p, p + buffer.GetDataLen()) : Bytes();
}

// SetData replaces the contents and leaves reading at bit 0, which the bit counts in the malformed
// string test rely on.
Buffer bufferOf(const Bytes& bytes) {
  Buffer buffer;
  buffer.SetData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  return buffer;
}

// A file that cannot be opened yields an empty string, so comparing with non-empty expected text
// also proves that the file exists.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The checksum one bit at a time, straight from its definition.
std::uint32_t crcBitByBit(const std::string& bytes, std::uint32_t crc) {
  // Going through uint8_t keeps bytes of 0x80 and above from being sign-extended into the rest of
  // the word.
  for (const char c : bytes) {
    // Each byte enters at the top of the register and is consumed highest bit first, which is what
    // makes this the non-reflected form.
    crc ^= static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  // There is no final inversion. Zero bytes return the starting value unchanged, and a result can
  // be passed back in to continue the checksum over more data.
  return crc;
}

// The test framework builds a new fixture for each test, so mTemp starts out fresh. The entry
// count in the failed write test depends on that.
class BufferFiles : public testing::Test {
 protected:
  void SetUp() override { KResource::createDefaultArchive(); }
  testsupport::TempFolder mTemp;
};

TEST(Buffer, NewBufferIsEmptyAndReadsZerosInPlace) {
  Buffer buffer;
  EXPECT_EQ(buffer.GetDataLen(), 0);
  EXPECT_TRUE(buffer.AtEnd());
  EXPECT_EQ(buffer.GetDataPtr(), nullptr);
  EXPECT_EQ(buffer.GetCRC32(0), 0u);
  // With no bytes to process, the checksum is the initial value itself.
  EXPECT_EQ(buffer.GetCRC32(77), 77u);
  EXPECT_EQ(buffer.ReadByte(), 0);
  EXPECT_EQ(buffer.ReadLong(), 0);
  EXPECT_FALSE(buffer.ReadBoolean());
  EXPECT_EQ(buffer.ReadString(), L"");
  // The position stays at 0 even after reads that ask for whole integers or a string count,
  // because it moves only over bytes that exist.
  EXPECT_EQ(buffer.GetReadBitPos(), 0);
}

TEST(Buffer, IntegersAreLittleEndianAndReadsStopAtTheEnd) {
  Buffer buffer;
  // -2 is 0xFFFFFFFE, so the low byte 0xFE comes first in the expected list.
  buffer.WriteLong(-2);
  buffer.WriteBoolean(true);
  buffer.WriteByte(0x7F);
  EXPECT_EQ(contents(buffer), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x7F}));
  EXPECT_EQ(buffer.ReadLong(), -2);
  EXPECT_TRUE(buffer.ReadBoolean());
  EXPECT_FALSE(buffer.AtEnd());
  // Only one byte is left: the rest of the integer reads as zeros and the position stops.
  EXPECT_EQ(buffer.ReadLong(), 0x7F);
  EXPECT_TRUE(buffer.AtEnd());
  // Six bytes are 48 bits. The last ReadLong wanted 32 bits from bit 40 but moved only over the 8
  // that were there.
  EXPECT_EQ(buffer.GetReadBitPos(), 48);

  // The array is filled with 9 so that the 0 in the last slot proves ReadBytes clears what it
  // cannot supply, instead of leaving the caller's old value.
  std::uint8_t out[3] = {9, 9, 9};
  Buffer small = bufferOf({1, 2});
  small.ReadBytes(out, 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 0);
}

// The two-byte little-endian prefix counts UTF-16 units, not encoded bytes: U+20AC has count 1
// followed by three bytes. Each wchar_t holds one unit, so U+1F600 is the pair D83D DE00 with
// count 2 and four bytes.
TEST(Buffer, StringsAreCountedUtf16UnitsInUtf8) {
  struct Case {
    std::wstring text;
    Bytes bytes;
    std::wstring readBack;
  };
  const Case cases[] = {
      {L"", {0x00, 0x00}, L""},
      {L"A", {0x01, 0x00, 0x41}, L"A"},
      {L"\u00e9", {0x01, 0x00, 0xC3, 0xA9}, L"\u00e9"},
      {L"\u20ac", {0x01, 0x00, 0xE2, 0x82, 0xAC}, L"\u20ac"},
      // 0xFFFF is written but refused when read.
      {L"\uffff", {0x01, 0x00, 0xEF, 0xBF, 0xBF}, L""},
      // A character beyond U+FFFF: two units, one 4-byte sequence.
      {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
       {0x02, 0x00, 0xF0, 0x9F, 0x98, 0x80},
       std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},
      // A lone surrogate cannot be stored as itself.
      {std::wstring{L'a', wchar_t(0xD800), L'b'},
       {0x03, 0x00, 0x61, 0xEF, 0xBF, 0xBD, 0x62},
       L"a\ufffdb"},
  };
  for (const Case& c : cases) {
    Buffer buffer;
    EXPECT_TRUE(buffer.WriteString(c.text));
    EXPECT_EQ(contents(buffer), c.bytes);
    EXPECT_EQ(buffer.ReadString(), c.readBack);
  }

  // Sequences of one to four bytes are followed by an integer. The text is 6 units but 11 bytes,
  // and the integer comes back as 5 only if ReadString stops exactly where WriteString did.
  Buffer mixed;
  const std::wstring text =
      std::wstring(L"x\u00e9\u4e2d") + wchar_t(0xD834) + wchar_t(0xDD1E) + L"y";
  mixed.WriteString(text);
  mixed.WriteLong(5);
  EXPECT_EQ(mixed.ReadString(), text);
  EXPECT_EQ(mixed.ReadLong(), 5);
}

TEST(Buffer, MalformedStringsEndWhereTheFaultIs) {
  struct Case {
    Bytes bytes;
    std::wstring text;
    // 16 bits for the count plus 8 for each byte accepted. A faulty sequence is not consumed: 'a'
    // followed by a cut E2 82 ends at 16 + 8 = 24.
    std::int32_t bitsRead;
  };
  const Case cases[] = {
      // Count -32768: nothing more is read.
      {{0x00, 0x80, 0x41}, L"", 16},
      // Over-long U+0000.
      {{0x02, 0x00, 0xC0, 0x80}, L"", 16},
      // Encoded surrogates fail; what came before stays.
      {{0x02, 0x00, 0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}, L"", 16},
      {{0x04, 0x00, 0x61, 0x62, 0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}, L"ab", 32},
      // A continuation byte as the lead, and a cut sequence.
      {{0x02, 0x00, 0x61, 0x80}, L"a", 24},
      {{0x02, 0x00, 0x61, 0xE2, 0x82}, L"a", 24},
      // Beyond U+10FFFF and five-byte forms become U+FFFD.
      {{0x01, 0x00, 0xF4, 0x90, 0x80, 0x80}, L"\ufffd", 48},
      {{0x01, 0x00, 0xF8, 0x88, 0x80, 0x80, 0x80}, L"\ufffd", 56},
      {{0x01, 0x00, 0xFE}, L"", 16},
      // A count larger than the data: the string ends with the data.
      {{0x09, 0x00, 0x61, 0x62}, L"ab", 32},
      // A pair that would exceed the count is not split.
      {{0x01, 0x00, 0xF0, 0x9F, 0x98, 0x80}, L"", 16},
  };
  for (const Case& c : cases) {
    Buffer buffer = bufferOf(c.bytes);
    EXPECT_EQ(buffer.ReadString(), c.text);
    EXPECT_EQ(buffer.GetReadBitPos(), c.bitsRead);
  }
}

TEST(Buffer, OverlongStringsAreRefused) {
  Buffer buffer;
  // One unit over the limit is refused before anything is stored, so not even the count prefix is
  // left in the buffer.
  EXPECT_FALSE(buffer.WriteString(std::wstring(Buffer::kMaxStringUnits + 1, L'a')));
  EXPECT_EQ(buffer.GetDataLen(), 0);
  // Each of these characters takes two bytes, which shows that the limit applies to units and not
  // to encoded length.
  const std::wstring longest(Buffer::kMaxStringUnits, L'\u00e9');
  EXPECT_TRUE(buffer.WriteString(longest));
  EXPECT_EQ(buffer.ReadString(), longest);
}

TEST(Buffer, Crc32IsTheNonReflectedForm) {
  const auto crcOf = [](const std::string& text, std::uint32_t initial) {
    Buffer buffer;
    buffer.WriteBytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                      static_cast<std::int32_t>(text.size()));
    return buffer.GetCRC32(initial);
  };
  // The slow reference is checked against a known value first, since the random data below is
  // judged by it alone.
  EXPECT_EQ(crcBitByBit("123456789", 0), 0x89A1897Fu);
  EXPECT_EQ(crcOf("123456789", 0), 0x89A1897Fu);
  EXPECT_EQ(crcOf("123456789", 0), 2309065087u);
  EXPECT_EQ(crcOf("abc", 0), 0x2C17398Cu);

  std::mt19937 random(7);
  // 4099 is three more than a multiple of 8, so a checksum that worked through the data in blocks
  // would have to get the leftover bytes right too. The fixed seed repeats the same data on each
  // run.
  std::string noise(4099, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  for (const std::uint32_t initial : {0u, 1u, 0xFFFFFFFFu, 0x12345678u})
    EXPECT_EQ(crcOf(noise, initial), crcBitByBit(noise, initial));
}

TEST(Buffer, LengthNeverCountsPastTheBytesHeld) {
  Buffer buffer;
  buffer.WriteLong(1);
  const std::uint8_t one = 9;
  // SetData must also bring the write position back. If it stayed at 4 from the WriteLong, the
  // next byte would land at offset 4 and the length would be 5 instead of 2.
  buffer.SetData(&one, 1);
  buffer.WriteByte(2);
  EXPECT_LE(buffer.GetDataLen(), 2);
  EXPECT_EQ(buffer.GetCRC32(0), Buffer(bufferOf({9, 2})).GetCRC32(0));
}

TEST_F(BufferFiles, WholeFilesRoundTripUnderNonAsciiNames) {
  // The accented folder does not exist yet, so the write has to create it as well as convert the
  // name.
  const std::string path = mTemp.path() + "/donn\u00e9es/\u00f1ame.bin";
  const std::wstring widePath = platform::utf8ToUtf16(path);
  Buffer out;
  out.WriteString(L"h\u00e9llo");
  out.WriteLong(123456);
  ASSERT_TRUE(WriteBufferToFile(widePath, out));

  Buffer in;
  in.WriteLong(99);  // replaced by the file
  ASSERT_TRUE(ReadBufferFromFile(widePath, in));
  EXPECT_EQ(contents(in), contents(out));
  EXPECT_EQ(in.ReadString(), L"h\u00e9llo");
  EXPECT_EQ(in.ReadLong(), 123456);

  // A failed read must leave the caller's buffer as it was, so the missing file is read into one
  // that already holds data.
  Buffer untouched = bufferOf({1, 2, 3});
  EXPECT_FALSE(ReadBufferFromFile(widePath + L".missing", untouched));
  EXPECT_EQ(contents(untouched), (Bytes{1, 2, 3}));
}

// The new contents take over the link's own name, as a rename does, so the file the link pointed
// to is never opened for writing.
TEST_F(BufferFiles, WritesReplaceSymbolicLinksInsteadOfFollowingThem) {
  const std::string victim = mTemp.write("victim.txt", "keep me");
  const std::string link = mTemp.path() + "/settings.bin";
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  Buffer buffer = bufferOf({'n', 'e', 'w'});
  ASSERT_TRUE(WriteBufferToFile(platform::utf8ToUtf16(link), buffer));
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_EQ(readFile(link), "new");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

TEST_F(BufferFiles, FailedWritesLeaveTheOldFileWhole) {
  const std::string target = mTemp.write("profile.bin", "old contents");
  const std::wstring wideTarget = platform::utf8ToUtf16(target);

  // The file system refuses the data part way (a full disk): the write reports it.
  const testsupport::ChildResult full = testsupport::runInChild([&] {
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write return
    // an error that the code can report. Signal setting and limit would both outlast the test,
    // hence the child process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The 100000-byte block below cannot fit in 4096 bytes, so the write fails after it has
    // started.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    Buffer big;
    const Bytes block(100000, 0x5A);
    big.WriteBytes(block.data(), static_cast<std::int32_t>(block.size()));
    // Exit status 0 means the failure was reported, and 1 means the write claimed success.
    return WriteBufferToFile(wideTarget, big) ? 1 : 0;
  });
  ASSERT_TRUE(full.exited) << full.output;
  EXPECT_EQ(full.exitStatus, 0);
  EXPECT_EQ(readFile(target), "old contents");

  // The final rename fails: a folder stands at the target.
  const std::string folder = mTemp.path() + "/taken";
  std::filesystem::create_directories(folder + "/inside");
  EXPECT_FALSE(WriteBufferToFile(platform::utf8ToUtf16(folder), bufferOf({1})));
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));

  // No temporary files are left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mTemp.path()))
    ++entries;
  // Only profile.bin and the taken folder remain. The iterator does not descend, so "inside" is
  // not counted.
  EXPECT_EQ(entries, 2);
}

TEST_F(BufferFiles, MissingFoldersAreMade) {
  // The backslash is a separator here too: the file must appear as c.bin inside a/b, not as one
  // name containing a backslash.
  const std::string path = mTemp.path() + "/a/b\\c.bin";
  ASSERT_TRUE(WriteBufferToFile(platform::utf8ToUtf16(path), bufferOf({7})));
  EXPECT_EQ(readFile(mTemp.path() + "/a/b/c.bin"), "\x07");
  EXPECT_FALSE(WriteBufferToFile(L"", bufferOf({7})));
}

}  // namespace
}  // namespace Plumo

/*
 * Pins down the on-disk format of the profile store from both sides: what Save writes, byte for
 * byte, and what Load makes of files that are sound, odd or damaged. Next to a document lies a
 * file with .crc added to its name, holding a checksum of the document's bytes, and a mismatch
 * makes Load drop the entries and raise the corrupted flag. Most reads go through a fresh store
 * over the same folder, so the values must come from disk and not from memory.
 */
#include <climits>
#include <cstdio>
#include <functional>

#include "tests/game/data/ProfileFixture.h"

namespace {

using profiletest::crcOf;
using profiletest::kBom;
using profiletest::ProfileFolderTest;
using profiletest::readBytes;
using profiletest::writeBytes;

class ProfileFileTest : public ProfileFolderTest {
 protected:
  // folder() already ends in a slash, so the name is appended as it is. Save and Load take this
  // wide path, the byte helpers the narrow one from file().
  std::wstring path(const std::string& name) const {
    return folder() + platform::utf8ToUtf16(name);
  }
};

TEST_F(ProfileFileTest, WritesTheDocumentAndChecksumByteForByte) {
  store->SetInteger(L"Level", 3);
  store->SetBool(L"isSkipped", true);
  ASSERT_TRUE(store->Save(path("1.xml")));
  const std::string xml = kBom +
                          "<Profile>\n\t<Integer id=\"Level\" value=\"3\"/>\n"
                          "\t<Bool id=\"isSkipped\" value=\"1\"/>\n</Profile>\n";
  EXPECT_EQ(readBytes(file("1.xml")), xml);
  // The checksum covers the document's byte order mark too, and is stored as decimal text behind a
  // mark of its own, with no line feed after it.
  EXPECT_EQ(readBytes(file("1.xml.crc")), kBom + std::to_string(crcOf(xml)));

  ASSERT_TRUE(freshStore()->Save(path("2.xml")));
  EXPECT_EQ(readBytes(file("2.xml")), kBom + "<Profile/>\n");
}

TEST_F(ProfileFileTest, ChecksumIsTheUnreflectedCrcWithoutFinalXor) {
  // The nine digits are the customary CRC test input. The common reflected CRC-32 with inversion
  // gives 3421780262 for them, so a stock routine would not match checksums already on disk.
  EXPECT_EQ(crcOf("123456789"), 2309065087u);
}

TEST_F(ProfileFileTest, EntriesComeByTableThenKeyOrder) {
  // Keys sort by code unit, not by insertion: the bare prefix Level first, then Z (0x5A), _ (0x5F)
  // and a (0x61). The bool is set before the string and the float, yet its table is written last.
  for (const wchar_t* key : {L"Levela", L"Level_", L"Level", L"LevelZ"}) store->SetInteger(key, 1);
  store->SetBool(L"b", false);
  store->SetString(L"s", L"x");
  store->SetDouble(L"f", 2.5);
  ASSERT_TRUE(store->Save(path("1.xml")));
  EXPECT_EQ(readBytes(file("1.xml")),
            kBom +
                "<Profile>\n"
                "\t<Integer id=\"Level\" value=\"1\"/>\n\t<Integer id=\"LevelZ\" value=\"1\"/>\n"
                "\t<Integer id=\"Level_\" value=\"1\"/>\n\t<Integer id=\"Levela\" value=\"1\"/>\n"
                "\t<Float id=\"f\" value=\"2.500000\"/>\n\t<String id=\"s\" value=\"x\"/>\n"
                "\t<Bool id=\"b\" value=\"0\"/>\n</Profile>\n");
}

TEST_F(ProfileFileTest, EncodesValuesAndReadsThemBack) {
  struct Case {
    std::wstring value;
    std::string written;
  };
  // Of two adjacent spaces the second becomes an entity, while a single leading one stays plain.
  // The surrogate pair is written unit by unit, D83D as ED A0 BD and DE00 as ED B8 80, not as one
  // four-byte UTF-8 sequence.
  const Case cases[] = {
      {L"a  b", "a &nbsp;b"},
      {L"&<>\"'\n", "&amp;&lt;&gt;&quot;&apos;&cr;"},
      {L"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
      {L" lead", " lead"},
  };
  for (const Case& c : cases) {
    GamePlay::Profile writer(folder());
    writer.SetString(L"k", c.value);
    ASSERT_TRUE(writer.Save(path("1.xml")));
    EXPECT_NE(readBytes(file("1.xml")).find("value=\"" + c.written + "\""), std::string::npos)
        << c.written;
    auto reader = freshStore();
    ASSERT_TRUE(reader->Load(path("1.xml")));
    EXPECT_EQ(reader->GetString(L"k", L"-"), c.value) << c.written;
  }
}

TEST_F(ProfileFileTest, FloatsAreWrittenAsSinglePrecisionFixedText) {
  const std::pair<double, std::string> cases[] = {
      {0.1, "0.100000"}, {1e10, "10000000000.000000"}, {-0.125, "-0.125000"}};
  for (const auto& [value, text] : cases) {
    GamePlay::Profile writer(folder());
    writer.SetDouble(L"f", value);
    // Memory keeps the full double; precision is lost in the written text, which is why the
    // reloaded value is compared as a float.
    EXPECT_DOUBLE_EQ(writer.GetDouble(L"f", 0), value);
    ASSERT_TRUE(writer.Save(path("1.xml")));
    EXPECT_NE(readBytes(file("1.xml")).find("value=\"" + text + "\""), std::string::npos) << text;
    auto reader = freshStore();
    ASSERT_TRUE(reader->Load(path("1.xml")));
    EXPECT_FLOAT_EQ(static_cast<float>(reader->GetDouble(L"f", 0)), static_cast<float>(value));
  }
}

TEST_F(ProfileFileTest, ParsesValuesByTheirKindsRules) {
  writePair("1.xml", kBom +
                         "<Profile>\n"
                         "<Integer id=\"big\" value=\"2147483648\"/>\n"
                         "<Integer id=\"small\" value=\"-99999999999\"/>\n"
                         "<Integer id=\"lead\" value=\"  -12abc\"/>\n"
                         "<Integer id=\"none\" value=\"x1\"/>\n"
                         "<Integer id=\"dup\" value=\"1\"/>\n<Integer id=\"dup\" value=\"2\"/>\n"
                         "<Integer id=\"noValue\"/>\n<Other id=\"o\" value=\"1\"/>\n"
                         "<Bool id=\"True\" value=\"True\"/>\n<Bool id=\"yes\" value=\"yes\"/>\n"
                         "<Bool id=\"YES\" value=\"YES\"/>\n<Bool id=\"one\" value=\"1\"/>\n"
                         "<Bool id=\"TRUE\" value=\"TRUE\"/>\n<Bool id=\"zero\" value=\"0\"/>\n"
                         "<Float id=\"f\" value=\"1.5e2\"/>\n"
                         "</Profile>\n");
  ASSERT_TRUE(store->Load(path("1.xml")));
  EXPECT_FALSE(store->IsCorrupted());
  EXPECT_EQ(store->GetInteger(L"big", 0), INT_MAX);
  EXPECT_EQ(store->GetInteger(L"small", 0), INT_MIN);
  EXPECT_EQ(store->GetInteger(L"lead", 0), -12);
  // A value that doesn't start with a number is stored as 0, so the default 7 isn't used. An entry
  // with no value attribute, such as noValue, does yield its default.
  EXPECT_EQ(store->GetInteger(L"none", 7), 0);
  EXPECT_EQ(store->GetInteger(L"dup", 0), 1);
  EXPECT_EQ(store->GetInteger(L"noValue", 5), 5);
  EXPECT_EQ(store->Integers().count(L"o"), 0u);
  // The default true proves that a false was stored: the spelling True isn't accepted, though TRUE
  // is.
  EXPECT_FALSE(store->GetBool(L"True", true));
  EXPECT_FALSE(store->GetBool(L"zero", true));
  for (const wchar_t* key : {L"yes", L"YES", L"one", L"TRUE"})
    EXPECT_TRUE(store->GetBool(key, false));
  EXPECT_DOUBLE_EQ(store->GetDouble(L"f", 0), 150.0);
}

TEST_F(ProfileFileTest, MalformedDocumentWithMatchingChecksumKeepsWhatPrecedesTheFault) {
  writePair("1.xml", kBom + "<Profile>\n<Integer id=\"a\" value=\"1\"/>\n<Integer id=\"b\" <<\n");
  ASSERT_TRUE(store->Load(path("1.xml")));
  EXPECT_EQ(store->GetInteger(L"a", 0), 1);
  EXPECT_FALSE(store->IsCorrupted());
}

TEST_F(ProfileFileTest, ChecksumFailuresEmptyTheTablesAndRaiseTheFlag) {
  const std::pair<const char*, std::function<void(ProfileFileTest&)>> damages[] = {
      {"line feed after the checksum",
       [](ProfileFileTest& t) {
         writeBytes(t.file("1.xml.crc"), readBytes(t.file("1.xml.crc")) + "\n");
       }},
      {"one byte changed",
       [](ProfileFileTest& t) {
         std::string xml = readBytes(t.file("1.xml"));
         // 42 becomes 52, which leaves the XML well formed and equally long, so the checksum alone
         // reveals the change.
         xml[xml.find("42")] = '5';
         writeBytes(t.file("1.xml"), xml);
       }},
      {"checksum file missing",
       [](ProfileFileTest& t) { std::remove(t.file("1.xml.crc").c_str()); }},
      {"checksum file empty", [](ProfileFileTest& t) { writeBytes(t.file("1.xml.crc"), ""); }},
  };
  for (const auto& [what, damage] : damages) {
    GamePlay::Profile writer(folder());
    writer.SetInteger(L"Level", 42);
    ASSERT_TRUE(writer.Save(path("1.xml")));
    damage(*this);
    auto reader = freshStore();
    // This entry must vanish too: a failed checksum empties the tables instead of keeping earlier
    // values. Load still returns true, so a caller has to ask IsCorrupted.
    reader->SetInteger(L"stale", 1);
    EXPECT_TRUE(reader->Load(path("1.xml"))) << what;
    EXPECT_TRUE(reader->IsCorrupted()) << what;
    EXPECT_TRUE(reader->Integers().empty()) << what;
  }
}

// An empty document is damaged, not missing: the flag rises as for a failed checksum.
TEST_F(ProfileFileTest, MissingDocumentFailsWithoutTouchingTheFlagAndAnEmptyOneIsDamaged) {
  EXPECT_FALSE(store->Load(path("9.xml")));
  EXPECT_FALSE(store->IsCorrupted());
  writeBytes(file("8.xml"), "");
  EXPECT_TRUE(store->Load(path("8.xml")));
  EXPECT_TRUE(store->IsCorrupted());
  store->SetCorrupted(false);

  // The flag is sticky: neither Save nor a successful Load lowers it.
  store->SetCorrupted(true);
  store->SetInteger(L"Level", 2);
  ASSERT_TRUE(store->Save(path("1.xml")));
  ASSERT_TRUE(store->Load(path("1.xml")));
  EXPECT_TRUE(store->IsCorrupted());
  EXPECT_EQ(store->GetInteger(L"Level", 0), 2);
}

TEST_F(ProfileFileTest, EntriesHoldingNulAreLeftOutAndTheRestSurvives) {
  // The explicit length 3 is needed because a plain literal would end at the NUL. A NUL in the
  // value or in the key drops that entry, and Save still succeeds.
  store->SetString(L"bad", std::wstring(L"a\0b", 3));
  store->SetInteger(std::wstring(L"k\0", 2), 1);
  store->SetString(L"z", L"kept");
  ASSERT_TRUE(store->Save(path("1.xml")));
  auto reader = freshStore();
  ASSERT_TRUE(reader->Load(path("1.xml")));
  EXPECT_EQ(reader->GetString(L"z", L""), L"kept");
  EXPECT_EQ(reader->Strings().size(), 1u);
  EXPECT_TRUE(reader->Integers().empty());
}

}  // namespace

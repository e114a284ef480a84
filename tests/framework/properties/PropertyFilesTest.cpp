/*
 * Writes property stores to disk and parses files back, in the XML form and in the binary form
 * that starts with wmbp. Tests either feed hand-made bytes to the parser and look at the store and
 * the error text, or send a store through the writer and compare the bytes or the store read back.
 * The extension of the path decides which form both sides use. The fixture gives file names inside
 * a temporary folder, and settingsExample supplies a store of awkward values for the tests on
 * round trips, cut files and interrupted writes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "engine/core/KResource.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/properties/PlumoPropertiesWriter.h"
#include "platform/text/Utf.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDataHome.h"

namespace Plumo {
namespace {

// The UTF-8 byte order mark, three bytes, which the writer puts at the start of its XML files.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDataFolder = std::string(VANTOREL_SOURCE_DIR) + "/data/properties/";

// Binary mode keeps every byte as it is on disk, since the tests compare whole files. A file that
// cannot be opened reads as an empty string, not as an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Four bytes, lowest first, as the binary form stores its numbers. The cast to unsigned makes the
// shifts well defined for negative values: -5 is 0xFFFFFFFB and gives FB FF FF FF.
std::string le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
          static_cast<char>(u >> 24)};
}

// Every value of one store equals the other's.
void expectSame(const PlumoProperties& a, const PlumoProperties& b) {
  EXPECT_EQ(a.Integers(), b.Integers());
  EXPECT_EQ(a.Booleans(), b.Booleans());
  EXPECT_EQ(a.Doubles(), b.Doubles());
  EXPECT_EQ(a.Strings(), b.Strings());
  EXPECT_EQ(a.StringVectors(), b.StringVectors());
}

// Every value of the part is in the whole, unchanged.
template <class Map>
void expectSubset(const Map& part, const Map& whole) {
  // One-sided on purpose: keys that only the whole store has are not reported, so an empty part
  // passes.
  for (const auto& [key, value] : part) {
    const auto it = whole.find(key);
    // ASSERT leaves this function before the end iterator is read. It does not stop the calling
    // test, which has to look for failures itself.
    ASSERT_NE(it, whole.end()) << platform::utf16ToUtf8(key);
    EXPECT_EQ(it->second, value) << platform::utf16ToUtf8(key);
  }
}

class PropertyFiles : public testing::Test {
 protected:
  void SetUp() override { KResource::createDefaultArchive(); }

  // Creates the file and returns its path as the wide string that the parser takes; pathOf below
  // only builds a name and creates nothing.
  std::wstring write(const std::string& name, const std::string& bytes) const {
    return platform::utf8ToUtf16(mTemp.write(name, bytes));
  }
  std::wstring pathOf(const std::string& name) const {
    return platform::utf8ToUtf16(mTemp.path() + "/" + name);
  }

  // Holds values of all five types, with the cases that are easily lost on the way to a file: a
  // negative number, an empty key, an empty list and text that needs escaping. The double 1.25 is
  // exact in binary, so it can be compared with ==.
  static PlumoProperties settingsExample() {
    PlumoProperties store;
    store.SetBoolean(L"IsWindowed", true);
    store.SetInteger(L"MusicVolume", 25);
    store.SetInteger(L"SfxVolume", 100);
    store.SetInteger(L"VoiceVolume", 50);
    store.SetInteger(L"LocalSoundVolume", -300);
    store.SetBoolean(L"Muted", false);
    store.SetBoolean(L"WaitForVSync", true);
    store.SetBoolean(L"isWideScreen", true);
    store.SetString(L"Last_User", L"Zo\u00eb & \"Max\"; <x>");
    // The text already contains entities. Unless the writer escapes their ampersands again,
    // a&amp;b would come back as a&b. The line feed has to survive as well.
    store.SetString(L"Tricky", L"a&amp;b &lt; c  d\ne \u20ac");
    // One character outside the 16-bit range, U+1F600, held as the surrogate pair D83D DE00.
    // Reading must give back the same two units.
    store.SetString(L"Emoji", std::wstring(L"x") + wchar_t(0xD83D) + wchar_t(0xDE00));
    store.SetString(L"", L"empty key");
    store.SetDouble(L"Gamma", 1.25);
    store.SetStringVector(L"Users", {L"Ann", L"B&B;", L"\u00e9t\u00e9"});
    store.SetStringVector(L"None", {});
    return store;
  }

  testsupport::TempFolder mTemp;
};

TEST_F(PropertyFiles, ShippedSettingsAndDefaultsLoad) {
  PlumoProperties settings;
  PlumoPropertiesParser parser(&settings);
  ASSERT_TRUE(parser.ParsePropertiesFile(platform::utf8ToUtf16(kDataFolder + "settings_reg.xml")))
      << platform::utf16ToUtf8(parser.GetErrorText());
  // The fallback differs from the expected value here and in the checks below, so an entry that
  // was not read fails the check instead of passing by way of its default.
  EXPECT_FALSE(settings.GetBoolean(L"IsWindowed", true));
  EXPECT_EQ(settings.GetInteger(L"MusicVolume", 0), 25);
  EXPECT_EQ(settings.GetInteger(L"SfxVolume", 0), 100);
  EXPECT_EQ(settings.GetInteger(L"VoiceVolume", 0), 50);
  EXPECT_EQ(settings.GetInteger(L"LocalSoundVolume", 0), 50);
  EXPECT_FALSE(settings.GetBoolean(L"Muted", true));
  EXPECT_TRUE(settings.GetBoolean(L"WaitForVSync", false));
  EXPECT_TRUE(settings.GetBoolean(L"isWideScreen", false));
  EXPECT_TRUE(settings.HasString(L"Last_User"));

  // The shipped file is what the writer makes of its contents.
  PlumoPropertiesWriter writer(&settings);
  ASSERT_TRUE(writer.WritePropertiesFile(pathOf("settings_reg.xml")));
  EXPECT_EQ(readFile(mTemp.path() + "/settings_reg.xml"),
            readFile(kDataFolder + "settings_reg.xml"));

  PlumoProperties defaults;
  PlumoPropertiesParser defaultsParser(&defaults);
  ASSERT_TRUE(
      defaultsParser.ParsePropertiesFile(platform::utf8ToUtf16(kDataFolder + "default.xml")))
      << platform::utf16ToUtf8(defaultsParser.GetErrorText());
  const std::wstring characters = defaults.GetString(L"IDS_STR_LIST");
  // The list is a single string after decoding, so the markup characters must arrive as themselves
  // and the accented letters as one unit each.
  for (const wchar_t c : {L'A', L'&', L'<', L';', L'"', L'\u00e9', L'\u00ff'})
    EXPECT_NE(characters.find(c), std::wstring::npos) << static_cast<int>(c);
  EXPECT_FALSE(defaults.GetString(L"IDS_Loading_thread").empty());
}

// One file with the accepted spellings of each type. Entries go into the store in file order, and
// a file may hold more than one Properties element.
TEST_F(PropertyFiles, XmlEntriesAreReadByType) {
  const std::wstring path =
      write("a.xml",
            "<Properties>\n"
            "  <Integer id=\"MusicVolume\">25</Integer>\n"
            "  <Boolean id=\"Muted\">no</Boolean>\n"
            "  <Boolean id=\"Y\">Yes</Boolean><Boolean id=\"O\">on</Boolean>\n"
            "  <Integer id=\"hex\">0x1F</Integer><Integer id=\"neg\">-7</Integer>\n"
            "  <Double id=\"d\">1.5</Double>\n"
            "  <String>no id</String>\n"
            "  <String id=\"amp\">a &amp; b</String>\n"
            "  <String id=\"blank\"></String>\n"
            "  <StringArray id=\"list\"><String>one</String><String>t w o</String></StringArray>\n"
            "  <StringArray id=\"empty\"/>\n"
            "  <!-- comments and instructions are skipped --><?pi x?>\n"
            "</Properties>\n"
            "<Properties><Integer id=\"MusicVolume\">30</Integer></Properties>\n");
  PlumoProperties store;
  PlumoPropertiesParser parser(&store);
  ASSERT_TRUE(parser.ParsePropertiesFile(path)) << platform::utf16ToUtf8(parser.GetErrorText());
  // The second Properties element sets the key again, and the later value, 30, replaces 25.
  EXPECT_EQ(store.GetInteger(L"MusicVolume"), 30);
  EXPECT_FALSE(store.GetBoolean(L"Muted", true));
  EXPECT_TRUE(store.GetBoolean(L"Y"));
  EXPECT_TRUE(store.GetBoolean(L"O"));
  // Hexadecimal is accepted: 0x1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(store.GetInteger(L"hex"), 31);
  EXPECT_EQ(store.GetInteger(L"neg"), -7);
  EXPECT_EQ(store.GetDouble(L"d"), 1.5);
  // An entry without an id is stored under the empty key.
  EXPECT_EQ(store.GetString(L""), L"no id");
  EXPECT_EQ(store.GetString(L"amp"), L"a & b");
  EXPECT_TRUE(store.HasString(L"blank"));
  EXPECT_EQ(store.GetStringVector(L"list"), (std::vector<std::wstring>{L"one", L"t w o"}));
  EXPECT_TRUE(store.HasStringVector(L"empty"));
}

TEST_F(PropertyFiles, XmlFaultsKeepWhatCameBefore) {
  struct Case {
    const char* body;
    std::wstring error;
  };
  const Case cases[] = {
      {"<Boolean id=\"b\">T</Boolean>", L"Invalid Boolean Value: 'T' on Line 2"},
      {"<Integer id=\"i\">12a</Integer>", L"Invalid Integer Value: '12a' on Line 2"},
      {"<Integer id=\"i\">4294967296</Integer>", L"Invalid Integer Value: '4294967296' on Line 2"},
      {"<Double id=\"d\">1e3</Double>", L"Invalid Double Value: '1e3' on Line 2"},
      {"<Float id=\"f\">1</Float>", L"Invalid Section 'Float' on Line 2"},
      // The line feed after the text is read before the text ends.
      {"stray text", L"Element Not Expected 'stray text' on Line 3"},
      {"<String id=\"s\"><b>x</b></String>", L"Unexpected Section: 'b' on Line 2"},
      {"<StringArray id=\"l\"><Item/></StringArray>", L"Invalid Section 'Item' on Line 2"},
      {"<String id=\"s\">x</Strin>", L"End 'Strin' Doesn't Match Start 'String' on Line 2"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "fault" + std::to_string(n++) + ".xml";
    // The entry before the fault must be kept and the one after it must not be read, which shows
    // that parsing stops at the fault without undoing earlier work.
    const std::wstring path =
        write(name, std::string("<Properties><Integer id=\"first\">1</Integer>\n") + c.body +
                        "\n<Integer id=\"after\">2</Integer></Properties>");
    PlumoProperties store;
    PlumoPropertiesParser parser(&store);
    EXPECT_FALSE(parser.ParsePropertiesFile(path)) << c.body;
    // The text has a fixed shape: the fault, its line number, then the path in quotes.
    EXPECT_EQ(parser.GetErrorText(), c.error + L" in File '" + path + L"'") << c.body;
    EXPECT_EQ(store.GetInteger(L"first"), 1) << c.body;
    EXPECT_FALSE(store.HasInteger(L"after")) << c.body;
  }

  PlumoProperties store;
  PlumoPropertiesParser parser(&store);
  EXPECT_FALSE(parser.ParsePropertiesFile(write("top.xml", "<Settings/>")));
  EXPECT_EQ(parser.GetErrorText(),
            L"Invalid Section 'Settings' on Line 1 in File '" + pathOf("top.xml") + L"'");
  // The first failure is kept, and the parser stays failed for later XML files.
  EXPECT_FALSE(parser.ParsePropertiesFile(write("ok.xml", "<Properties/>")));
  EXPECT_EQ(parser.GetErrorText(),
            L"Invalid Section 'Settings' on Line 1 in File '" + pathOf("top.xml") + L"'");
  EXPECT_FALSE(parser.ParsePropertiesFile(pathOf("missing.xml")));
}

TEST_F(PropertyFiles, TheExtensionChoosesTheForm) {
  PlumoProperties store;
  store.SetInteger(L"a", 1);
  // Only the last part of the path is searched for an extension, so dir.xml/inner is written as
  // binary. The folder dir.xml does not exist beforehand; the writer has to create it.
  for (const char* name : {"settings.dat", "noextension", "dir.xml/inner"}) {
    PlumoPropertiesWriter writer(&store);
    ASSERT_TRUE(writer.WritePropertiesFile(pathOf(name))) << name;
    EXPECT_EQ(readFile(mTemp.path() + "/" + name).substr(0, 4), "wmbp") << name;
    PlumoProperties back;
    EXPECT_TRUE(PlumoPropertiesParser(&back).ParsePropertiesFile(pathOf(name))) << name;
    expectSame(back, store);
  }
  PlumoPropertiesWriter writer(&store);
  // The extension is compared without regard to case. The four bytes checked below are the three
  // of the byte order mark and the first <.
  ASSERT_TRUE(writer.WritePropertiesFile(pathOf("SETTINGS.XML")));
  EXPECT_EQ(readFile(mTemp.path() + "/SETTINGS.XML").substr(0, 4), kBom + "<");
}

TEST_F(PropertyFiles, WrittenXmlForm) {
  PlumoProperties store;
  store.SetInteger(L"a", 1);
  store.SetString(L"b", L"x<y");
  ASSERT_TRUE(PlumoPropertiesWriter(&store).WritePropertiesFile(pathOf("w.xml")));
  // Fixes the layout byte for byte: one entry per line, indented with a tab, with < escaped in the
  // text. An empty store, further down, becomes a single self-closing element.
  EXPECT_EQ(readFile(mTemp.path() + "/w.xml"), kBom +
                                                   "<Properties>\n"
                                                   "\t<Integer id=\"a\">1</Integer>\n"
                                                   "\t<String id=\"b\">x&lt;y</String>\n"
                                                   "</Properties>\n");
  PlumoProperties back;
  ASSERT_TRUE(PlumoPropertiesParser(&back).ParsePropertiesFile(pathOf("w.xml")));
  expectSame(back, store);

  PlumoProperties empty;
  ASSERT_TRUE(PlumoPropertiesWriter(&empty).WritePropertiesFile(pathOf("e.xml")));
  EXPECT_EQ(readFile(mTemp.path() + "/e.xml"), kBom + "<Properties/>\n");

  // A writer without a store reports an error and returns false.
  PlumoPropertiesWriter none(nullptr);
  EXPECT_FALSE(none.WritePropertiesFile(pathOf("n.xml")));
  EXPECT_EQ(none.GetErrorText(), L"Error: Cannot write NULL Properties Pointer.");
}

TEST_F(PropertyFiles, WrittenBinaryForm) {
  PlumoProperties store;
  store.SetBoolean(L"k", true);
  ASSERT_TRUE(PlumoPropertiesWriter(&store).WritePropertiesFileBinary(pathOf("k.bin")));
  // After the magic come five sections, each a tag and a count: tag 2 (integers) with 0 entries,
  // tag 1 (booleans) with 1, then tags 3, 0 and 4 with none. The one entry is a 16-bit key length
  // of 1, the letter k and a value byte of 1. The explicit size 4 keeps the zero byte inside the
  // string.
  const std::string expected = "wmbp" + le32(2) + le32(0) + le32(1) + le32(1) +
                               std::string("\x01\x00k\x01", 4) + le32(3) + le32(0) + le32(0) +
                               le32(0) + le32(4) + le32(0);
  EXPECT_EQ(readFile(mTemp.path() + "/k.bin"), expected);

  PlumoProperties list;
  list.SetStringVector(L"l", {L"a&b", L"c"});
  ASSERT_TRUE(PlumoPropertiesWriter(&list).WritePropertiesFile(pathOf("l.bin")));
  // Text is escaped in the binary form too, and the length counts the escaped bytes: a&amp;b is 7,
  // and 2 length bytes make 9. The literal is split because \x00a would be read as one escape.
  EXPECT_NE(readFile(mTemp.path() + "/l.bin")
                .find(std::string("\x07\x00"
                                  "a&amp;b",
                                  9)),
            std::string::npos);
  PlumoProperties back;
  ASSERT_TRUE(PlumoPropertiesParser(&back).ParsePropertiesFile(pathOf("l.bin")));
  expectSame(back, list);
}

TEST_F(PropertyFiles, BinaryReaderSkipsUnknownSectionsAndChecksTheMagic) {
  PlumoProperties store;
  // The magic alone is a valid file without entries.
  EXPECT_TRUE(PlumoPropertiesParser(&store).ParsePropertiesFile(write("magic.bin", "wmbp")));
  EXPECT_TRUE(store.Integers().empty());

  // Tag 7 is unknown and only its four bytes are skipped. Then tag 2 with count 1 gives the
  // integer n = -5. Tag -1 is skipped in the same way, and the file ends after tag 0, before any
  // count, which still succeeds.
  const std::string skipped = "wmbp" + le32(7) + le32(2) + le32(1) + std::string("\x01\x00n", 3) +
                              le32(-5) + le32(-1) + le32(0);
  ASSERT_TRUE(PlumoPropertiesParser(&store).ParsePropertiesFile(write("skip.bin", skipped)));
  EXPECT_EQ(store.GetInteger(L"n"), -5);

  PlumoProperties untouched;
  // Three bytes are too short for the magic, and the next file has a wrong first letter. Both fail
  // before anything reaches the store.
  EXPECT_FALSE(PlumoPropertiesParser(&untouched).ParsePropertiesFile(write("bad.bin", "wmb")));
  EXPECT_FALSE(
      PlumoPropertiesParser(&untouched).ParsePropertiesFile(write("bad2.bin", "xmbp" + le32(2))));
  EXPECT_FALSE(PlumoPropertiesParser(&untouched).ParsePropertiesFile(pathOf("missing.bin")));
  EXPECT_TRUE(untouched.Integers().empty());

  // Without a store the file is still read.
  EXPECT_TRUE(PlumoPropertiesParser(nullptr).ParsePropertiesFile(write("s.bin", skipped)));
}

TEST_F(PropertyFiles, SettingsRoundTripInBothForms) {
  const PlumoProperties store = settingsExample();
  // The accented file name checks that the path, and not just the contents, survives the
  // conversion between UTF-8 and wide text.
  for (const char* name : {"r\u00e9glages.xml", "r\u00e9glages.bin"}) {
    ASSERT_TRUE(PlumoPropertiesWriter(&store).WritePropertiesFile(pathOf(name))) << name;
    PlumoProperties back;
    PlumoPropertiesParser parser(&back);
    ASSERT_TRUE(parser.ParsePropertiesFile(pathOf(name)))
        << name << platform::utf16ToUtf8(parser.GetErrorText());
    expectSame(back, store);
  }
}

TEST_F(PropertyFiles, AKeyOfTheWrongTypeCountsAsAbsent) {
  PlumoProperties store;
  ASSERT_TRUE(PlumoPropertiesParser(&store).ParsePropertiesFile(
      write("t.xml", "<Properties><String id=\"MusicVolume\">80</String></Properties>")));
  // The element name decides the map, not the look of the text: 80 is stored as a string, so the
  // integer getter falls back to 25.
  EXPECT_FALSE(store.HasInteger(L"MusicVolume"));
  EXPECT_EQ(store.GetInteger(L"MusicVolume", 25), 25);
}

TEST_F(PropertyFiles, AFileCutAnywhereLoadsOnlyWholeEntriesOrFails) {
  const PlumoProperties store = settingsExample();
  for (const char* name : {"full.xml", "full.bin"}) {
    ASSERT_TRUE(PlumoPropertiesWriter(&store).WritePropertiesFile(pathOf(name)));
    const std::string bytes = readFile(mTemp.path() + "/" + name);
    // Index 5 is the first letter of the extension: full.xml has x there, full.bin has b. The cut
    // file needs the same extension to be parsed in the same form.
    const std::string cutName = std::string("cut.") + (name[5] == 'x' ? "xml" : "bin");
    // Runs from the empty file up to and including the complete one.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      const std::wstring path = write(cutName, bytes.substr(0, cut));
      PlumoProperties part;
      // The result is ignored because a cut file may load or fail. What matters is that no entry
      // arrives with a shortened or altered value.
      PlumoPropertiesParser(&part).ParsePropertiesFile(path);
      expectSubset(part.Integers(), store.Integers());
      expectSubset(part.Booleans(), store.Booleans());
      expectSubset(part.Doubles(), store.Doubles());
      expectSubset(part.Strings(), store.Strings());
      expectSubset(part.StringVectors(), store.StringVectors());
      // Stops at the first bad cut and names it; otherwise each later cut could repeat the same
      // failure.
      if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << name << " cut at " << cut;
    }
  }
}

TEST_F(PropertyFiles, AnInterruptedWriteLeavesTheOldFileWhole) {
  const PlumoProperties small = settingsExample();
  for (const char* name : {"user.xml", "user.bin"}) {
    ASSERT_TRUE(PlumoPropertiesWriter(&small).WritePropertiesFile(pathOf(name)));
    const std::string before = readFile(mTemp.path() + "/" + name);
    const std::wstring path = pathOf(name);
    // The size limit applies to a whole process and, once the hard limit is lowered, an ordinary
    // process cannot raise it again. A child takes it so that the later tests can still write
    // files.
    const testsupport::ChildResult result = testsupport::runInChild([&] {
      // By default this signal kills the process when a write passes the limit. Ignored, the write
      // fails with an error that the writer can report.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{512, 512};
      setrlimit(RLIMIT_FSIZE, &limit);
      PlumoProperties big = settingsExample();
      // 200 more entries take the file well past 512 bytes in either form.
      for (int i = 0; i < 200; ++i) big.SetInteger(L"key" + std::to_wstring(i), i);
      // The child returns 1 if the write succeeded, so the expected status 0 means that the writer
      // noticed the failure.
      return PlumoPropertiesWriter(&big).WritePropertiesFile(path) ? 1 : 0;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.exitStatus, 0) << name;
    EXPECT_EQ(readFile(mTemp.path() + "/" + name), before) << name;
  }
}

TEST_F(PropertyFiles, TooLongAStringIsNotWrittenInBinary) {
  PlumoProperties store;
  // Each & is written as the five bytes &amp;, so 20000 of them take 100000 bytes, more than the
  // 65535 that a 16-bit length can express.
  store.SetString(L"long", std::wstring(20000, L'&'));
  const std::string old = "wmbp";
  // An existing file shows that the refused write leaves the previous contents in place.
  write("long.bin", old);
  EXPECT_FALSE(PlumoPropertiesWriter(&store).WritePropertiesFile(pathOf("long.bin")));
  EXPECT_EQ(readFile(mTemp.path() + "/long.bin"), old);
  // The XML form has no such limit.
  ASSERT_TRUE(PlumoPropertiesWriter(&store).WritePropertiesFile(pathOf("long.xml")));
  PlumoProperties back;
  ASSERT_TRUE(PlumoPropertiesParser(&back).ParsePropertiesFile(pathOf("long.xml")));
  expectSame(back, store);
}

}  // namespace
}  // namespace Plumo

/*
 * Feeds byte strings and temporary files to the XML reader and compares the elements, error text
 * and line number it gives with the expected ones. readText opens bytes held in memory, and
 * readAll pulls elements until NextElement returns false, copying each into an Item, so that one
 * vector comparison covers order, section paths and attributes. The failure state is read after
 * that loop, because the end of the input and an error both stop it. Tests on real files use the
 * XMLParserFiles fixture, which creates the default archive before each test and owns the folder
 * they write to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/KResource.h"
#include "framework/util/Buffer.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace Plumo {
namespace {

using Attributes = std::map<std::wstring, std::wstring>;

struct Item {
  std::int32_t type;
  std::wstring value;
  std::wstring section;
  // The default lets expected items without attributes be written with three values.
  Attributes attributes = {};
};

bool operator==(const Item& a, const Item& b) {
  return a.type == b.type && a.value == b.value && a.section == b.section &&
         a.attributes == b.attributes;
}

// googletest finds this operator by argument-dependent lookup and prints failed comparisons with
// it. The wide strings go through UTF-8 because a narrow stream cannot print them.
std::ostream& operator<<(std::ostream& out, const Item& item) {
  out << "{" << item.type << " '" << platform::utf16ToUtf8(item.value) << "' in '"
      << platform::utf16ToUtf8(item.section) << "'";
  for (const auto& [name, value] : item.attributes)
    out << " " << platform::utf16ToUtf8(name) << "=" << platform::utf16ToUtf8(value);
  return out << "}";
}

struct Reading {
  std::vector<Item> items;
  bool failed = false;
  std::wstring error;
  std::int32_t line = 0;
};

// False from NextElement does not tell a clean end from an error, so callers must look at failed.
// The instruction text of an element is not copied; tests that need it call the parser themselves.
Reading readAll(XMLParser& parser) {
  Reading reading;
  XMLElement element;
  while (parser.NextElement(&element))
    reading.items.push_back({element.type, element.value, element.section, element.attributes});
  reading.failed = parser.HasFailed();
  reading.error = parser.GetErrorText();
  reading.line = parser.GetCurrentLineNum();
  return reading;
}

// The size is passed explicitly, so bytes after an embedded 0 still reach the parser. Comments are
// left out of the result unless the second argument asks for them.
Reading readText(const std::string& bytes, bool comments = false) {
  XMLParser parser;
  parser.mReturnComments = comments;
  parser.OpenData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), L"mem");
  return readAll(parser);
}

constexpr std::int32_t kStart = XMLElement::TYPE_START;
constexpr std::int32_t kEnd = XMLElement::TYPE_END;
constexpr std::int32_t kText = XMLElement::TYPE_TEXT;

TEST(XMLParser, SelfClosingTagWithQuotedAndUnquotedAttributes) {
  const Reading r = readText("<a b=\"1\" c=2 />");
  EXPECT_FALSE(r.failed);
  // One self-closing tag gives a start and an end. The section of the start is the path of its
  // parents, here empty, while that of the end already includes the element itself.
  EXPECT_EQ(r.items, (std::vector<Item>{{kStart, L"a", L"", {{L"b", L"1"}, {L"c", L"2"}}},
                                        {kEnd, L"a", L"a"}}));
}

TEST(XMLParser, SectionsAndCollapsedText) {
  const Reading r = readText("<a>\n  <b>hi   there</b>\n</a>\n");
  EXPECT_FALSE(r.failed);
  // The line breaks and indentation between tags give no text items, and the three spaces inside b
  // shrink to one.
  EXPECT_EQ(r.items, (std::vector<Item>{{kStart, L"a", L""},
                                        {kStart, L"b", L"a"},
                                        {kText, L"hi there", L"a/b"},
                                        {kEnd, L"b", L"a/b"},
                                        {kEnd, L"a", L"a"}}));
  EXPECT_EQ(r.line, 4);
}

TEST(XMLParser, SlashesBeforeTheClosingBracket) {
  EXPECT_EQ(readText("<a x=\"p\"/>").items,
            (std::vector<Item>{{kStart, L"a", L"", {{L"x", L"p"}}}, {kEnd, L"a", L"a"}}));
  EXPECT_EQ(readText("<a/>").items, (std::vector<Item>{{kStart, L"a", L""}, {kEnd, L"a", L"a"}}));
  // A bare attribute right before the slash keeps it: the tag stays open.
  const Reading bare = readText("<a b/>");
  // The element a is still open when the input ends, yet that alone is no failure; only the
  // missing end item shows it.
  EXPECT_FALSE(bare.failed);
  EXPECT_EQ(bare.items, (std::vector<Item>{{kStart, L"a", L"", {{L"b/", L""}}}}));
}

TEST(XMLParser, AttributesWithSpacesAroundEqualsAndRepeats) {
  const Reading r = readText("<t one = \"1 &amp; 2\" two=x two=y flag  three=\"\"></t>");
  EXPECT_FALSE(r.failed) << platform::utf16ToUtf8(r.error);
  ASSERT_EQ(r.items.size(), 2u);
  // The later of two equal names wins, so two is y. A name without an equals sign gets an empty
  // value, the same as three with its empty quotes.
  EXPECT_EQ(r.items[0].attributes,
            (Attributes{{L"one", L"1 & 2"}, {L"two", L"y"}, {L"flag", L""}, {L"three", L""}}));
}

TEST(XMLParser, EntitiesDecodeOnce) {
  struct Case {
    const char* text;
    const wchar_t* decoded;
  };
  // Decoding makes a single pass, so "&amp;lt;" stops at "&lt;". Everything from an ampersand to
  // the next semicolon is taken as an entity name: in "a & b; c" the unknown name " b" is replaced
  // by one ampersand, which gives "a & c". Without a semicolon, as in "R&D", the text stays. The
  // spaces from "&nbsp;" are not collapsed, so x and y end up three spaces apart.
  const Case cases[] = {
      {"<a>&amp;lt;</a>", L"&lt;"},
      {"<a>a &amp; b; c</a>", L"a & b; c"},
      {"<a>a & b; c</a>", L"a & c"},
      {"<a>x &nbsp;&nbsp;y&cr;z</a>", L"x   y\nz"},
      {"<a>&lt;&gt;&quot;&apos;</a>", L"<>\"'"},
      {"<a>R&D</a>", L"R&D"},
  };
  for (const Case& c : cases) {
    const Reading r = readText(c.text);
    ASSERT_EQ(r.items.size(), 3u) << c.text;
    EXPECT_EQ(r.items[1].value, c.decoded) << c.text;
  }
  // An empty name, an unknown name and a lone ampersand at the end each give one ampersand.
  EXPECT_EQ(XMLParser::DecodeEntities(L"&;&unknown;&"), L"&&&");
}

TEST(XMLParser, CommentsInstructionsAndQuotedText) {
  // The tag inside the comment is skipped with it and opens no element.
  EXPECT_EQ(readText("<a><!-- hi <b> --></a>").items,
            (std::vector<Item>{{kStart, L"a", L""}, {kEnd, L"a", L"a"}}));

  XMLParser parser;
  parser.mReturnComments = true;
  const std::string text = "<?xml version=\"1.0\"?><!-- note -->";
  parser.OpenData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), L"mem");
  XMLElement e;
  ASSERT_TRUE(parser.NextElement(&e));
  EXPECT_EQ(e.type, XMLElement::TYPE_INSTRUCTION);
  EXPECT_EQ(e.value, L"xml");
  // The instruction text keeps the space that follows its name, whereas the comment below loses
  // the space after "!--" and keeps the one before the closing dashes.
  EXPECT_EQ(e.instruction, L" version=\"1.0\"");
  ASSERT_TRUE(parser.NextElement(&e));
  EXPECT_EQ(e.type, XMLElement::TYPE_COMMENT);
  EXPECT_EQ(e.value, L"!--");
  EXPECT_EQ(e.instruction, L"note ");
  EXPECT_FALSE(parser.NextElement(&e));
  EXPECT_FALSE(parser.HasFailed());

  // Without white space after "<!--" it is a start tag.
  const Reading tight = readText("<!--x-->");
  ASSERT_FALSE(tight.items.empty());
  EXPECT_EQ(tight.items[0].type, kStart);
  EXPECT_EQ(tight.items[0].value.substr(0, 3), L"!--");

  // Quotes in text keep what they enclose.
  const Reading quoted = readText("<a>say \"x<y  z\" now</a>");
  ASSERT_EQ(quoted.items.size(), 3u);
  // Between the quotes the "<" opens no tag and the two spaces are not collapsed.
  EXPECT_EQ(quoted.items[1].value, L"say \"x<y  z\" now");
}

TEST(XMLParser, ErrorsCarryTheirMessagesAndStopTheReader) {
  struct Case {
    const char* text;
    const wchar_t* error;
    std::int32_t line;
  };
  const Case cases[] = {
      {"<a>\n<b>\n</a>", L"End 'a' Doesn't Match Start 'b'", 3},
      {"<a></b>", L"End 'b' Doesn't Match Start 'a'", 1},
      {"</a>", L"Unexpected End", 1},
      {"<a<b>", L"Unexpected '<'", 1},
      {"<a>x></a>", L"Unexpected '>'", 1},
      {">", L"Unexpected '>'", 1},
      {"<a>\x01</a>", L"Illegal Character", 1},
      {"<a>text", L"Unexpected End of File", 1},
      {"<a", L"Unexpected End of File", 1},
      {"<a>\n\n</a>trailing", L"Unexpected End of File", 3},
  };
  for (const Case& c : cases) {
    XMLParser parser;
    parser.OpenData(reinterpret_cast<const std::uint8_t*>(c.text), std::strlen(c.text), L"mem");
    const Reading r = readAll(parser);
    EXPECT_TRUE(r.failed) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    // A failed reader stays stopped: asking again gives no further element.
    XMLElement e;
    EXPECT_FALSE(parser.NextElement(&e));
  }
}

TEST(XMLParser, EncodingsFollowTheByteOrderMark) {
  // No mark: every byte is its own Latin-1 character.
  EXPECT_EQ(readText("<a>\xC3\xA9</a>").items[1].value, L"\u00c3\u00a9");
  // The same two bytes as above become one character once the UTF-8 mark is present.
  EXPECT_EQ(readText("\xEF\xBB\xBF<a>\xC3\xA9</a>").items[1].value, L"\u00e9");
  // Characters beyond U+FFFF become surrogate pairs and do not end the text.
  const Reading wide = readText("\xEF\xBB\xBF<a>\xF0\x9F\x98\x80\xF0\x90\x80\x80!</a>");
  ASSERT_EQ(wide.items.size(), 3u);
  // U+10000 is the telling case: its low 16 bits are 0, so cutting it to one unit would look like
  // the character that ends the text. Surrogates are listed as single units because a string
  // literal may not name them.
  EXPECT_EQ(wide.items[1].value, (std::wstring{wchar_t(0xD83D), wchar_t(0xDE00), wchar_t(0xD800),
                                               wchar_t(0xDC00), L'!'}));
  // The length must be given because the text is full of 0 bytes: 2 for the mark and 2 for each of
  // the 8 characters make 18.
  const std::string le("\xFF\xFE<\0a\0>\0\xAC\x20<\0/\0a\0>\0", 18);
  EXPECT_EQ(readText(le).items[1].value, L"\u20ac");
  const std::string be("\xFE\xFF\0<\0a\0>\x20\xAC\0<\0/\0a\0>", 18);
  EXPECT_EQ(readText(be).items[1].value, L"\u20ac");
  // A 0 character ends the text.
  const Reading cut = readText(std::string("<a/>\0<b>", 8));
  EXPECT_FALSE(cut.failed);
  // Both items come from the self-closing a; reading past the 0 would add a start for b.
  EXPECT_EQ(cut.items.size(), 2u);
}

class XMLParserFiles : public testing::Test {
 protected:
  void SetUp() override { KResource::createDefaultArchive(); }
  testsupport::TempFolder mTemp;
};

TEST_F(XMLParserFiles, OpensNonAsciiNamesAndReportsMissingOrEmptyFiles) {
  const std::string path = mTemp.write("r\u00e9glages.xml", "7");
  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(platform::utf8ToUtf16(path)));
  EXPECT_EQ(parser.GetFileText(), "7");
  EXPECT_EQ(parser.GetCurrentLineNum(), 1);
  EXPECT_EQ(parser.GetFileName(), WStringToString(platform::utf8ToUtf16(path)));

  const std::wstring missing = platform::utf8ToUtf16(mTemp.path() + "/none.xml");
  XMLParser absent;
  EXPECT_FALSE(absent.OpenFile(missing));
  EXPECT_TRUE(absent.HasFailed());
  EXPECT_EQ(absent.GetErrorText(), L"Unable to open file " + missing);
  EXPECT_EQ(absent.GetCurrentLineNum(), 0);

  XMLParser empty;
  // An existing file with no bytes counts as a failed open, just like a missing one.
  EXPECT_FALSE(empty.OpenFile(mTemp.write("empty.xml", "")));
  EXPECT_TRUE(empty.HasFailed());
}

TEST_F(XMLParserFiles, FileTextAndChecksumOfTheRawBytes) {
  const std::string bytes = "\xEF\xBB\xBF<p a=\"1\">\xC4\x80</p>";
  const std::string path = mTemp.write("doc.xml", bytes);
  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(path));
  // The file text leaves out the mark and narrows each character to its low byte, so U+0100,
  // stored as C4 80, becomes a 0 byte. That makes 9 + 1 + 4 = 14 bytes, and the length has to be
  // spelled out.
  EXPECT_EQ(parser.GetFileText(), std::string("<p a=\"1\">\0</p>", 14));
  Buffer raw;
  raw.WriteBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 static_cast<std::int32_t>(bytes.size()));
  // The checksum covers the bytes as stored, with the mark and before any decoding, so it cannot
  // be computed from GetFileText.
  EXPECT_EQ(parser.GetChecksum(), raw.GetCRC32(0));
  EXPECT_EQ(parser.GetChecksumText(), std::to_string(raw.GetCRC32(0)));
}

TEST_F(XMLParserFiles, BrokenFilesFailOrEndCleanlyAtEveryCut) {
  const std::string document =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<root a=\"x y\" b=c>\n\t<!-- c -->\n"
      "\t<item id=\"1\">t&amp;t \"q\"</item>\n\t<empty/>\n</root>\n";
  // The cuts also fall inside the mark, tags, quotes and the entity. Either outcome is accepted,
  // but a cut that does not fail must give no element without a type.
  for (std::size_t cut = 0; cut <= document.size(); ++cut) {
    const Reading r = readText(document.substr(0, cut));
    if (!r.failed) {
      for (const Item& item : r.items) EXPECT_NE(item.type, XMLElement::TYPE_NONE);
    }
  }
  const Reading whole = readText(document);
  EXPECT_FALSE(whole.failed);
  // The instruction, the start and end of root, three items for item and two for empty make 8; the
  // comment is not returned by default.
  EXPECT_EQ(whole.items.size(), 8u);
}

}  // namespace
}  // namespace Plumo

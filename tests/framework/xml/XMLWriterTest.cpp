/*
 * Drives the XML writer through whole documents in a temporary folder and compares the bytes on
 * disk, the return values and the error texts. Each test names a file, opens elements, adds
 * attributes or text, and closes the writer by CloseFile or by its destructor before reading the
 * result back. A start tag stays open for attributes until text, a child or a stop ends it, and
 * many expectations rest on that order. One test also reads its file with XMLParser, to show that
 * both sides agree on text and checksum.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/KResource.h"
#include "framework/xml/XMLParser.h"
#include "framework/xml/XMLWriter.h"
#include "platform/text/Utf.h"
#include "tests/support/TempDataHome.h"

namespace Plumo {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

class XMLWriterTest : public testing::Test {
 protected:
  void SetUp() override { KResource::createDefaultArchive(); }

  std::wstring pathOf(const std::string& name) const {
    return platform::utf8ToUtf16(mTemp.path() + "/" + name);
  }
  // Binary mode keeps line ends and the mark as stored. A file that cannot be opened reads as an
  // empty string, which still fails the comparisons because each expected text begins with the
  // mark.
  std::string read(const std::string& name) const {
    std::ifstream in(mTemp.path() + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  testsupport::TempFolder mTemp;
};

TEST_F(XMLWriterTest, EmptyRootIsOneSelfClosedLine) {
  XMLWriter writer;
  writer.OpenFile(pathOf("p.xml"));
  EXPECT_TRUE(writer.StartElement(L"Properties"));
  EXPECT_TRUE(writer.StopElement());
  EXPECT_TRUE(writer.CloseFile());
  EXPECT_EQ(read("p.xml"), kBom + "<Properties/>\n");
}

TEST_F(XMLWriterTest, IndentsByDepthAndClosesLazily) {
  {
    // The inner scope matters: the writer must be destroyed before the file is read.
    XMLWriter writer;
    writer.OpenFile(pathOf("doc.xml"));
    writer.StartElement(L"Properties");
    writer.StartElement(L"Count");
    writer.WriteAttribute(L"id", 5);
    // Floats are written with six decimals, so 0.5 becomes 0.500000.
    writer.WriteAttribute(L"scale", 0.5f);
    writer.WriteElementText(L"5");
    // WriteElementText has already ended Count, so List becomes its sibling without a StopElement
    // call. Item, opened with no text before it, goes inside List.
    writer.StartElement(L"List");
    writer.StartElement(L"Item");
    // The destructor closes what is open and writes the file.
  }
  EXPECT_EQ(read("doc.xml"), kBom +
                                 "<Properties>\n"
                                 "\t<Count id=\"5\" scale=\"0.500000\">5</Count>\n"
                                 "\t<List>\n"
                                 "\t\t<Item/>\n"
                                 "\t</List>\n"
                                 "</Properties>\n");
}

TEST_F(XMLWriterTest, InvalidNamesBecomeCommentsAndValuesAreEncoded) {
  XMLWriter writer;
  writer.OpenFile(pathOf("names.xml"));
  writer.StartElement(L"root");
  // An invalid name is no failure: the calls return true and the name is written unchanged with a
  // warning comment. The warning for a node stands before its element; those for attributes follow
  // it, the latest first.
  EXPECT_TRUE(writer.StartElement(L"a-b"));
  EXPECT_TRUE(writer.WriteAttribute(L"x y", L"1"));
  // The second of two adjacent spaces becomes "&nbsp;", since a reader that collapses white space
  // would otherwise lose it.
  EXPECT_TRUE(writer.WriteAttribute(L"p.q", L"a  b&c"));
  EXPECT_TRUE(writer.StopElement());
  writer.StartElement(L"t");
  writer.WriteElementText(L"a<b");
  EXPECT_TRUE(writer.CloseFile());
  EXPECT_EQ(read("names.xml"), kBom +
                                   "<root>\n"
                                   "<!--  WARNING: a-b is an Invalid Node Name. -->\n"
                                   "\t<a-b x y=\"1\" p.q=\"a &nbsp;b&amp;c\"/>\n"
                                   "<!--  WARNING: p.q is an invalid Attribute Name. -->\n"
                                   "<!--  WARNING: x y is an invalid Attribute Name. -->\n"
                                   "\t<t>a<b</t>\n"
                                   "</root>\n");
}

TEST_F(XMLWriterTest, MisuseFailsAndLaterCallsDoNothing) {
  XMLWriter writer;
  writer.OpenFile(pathOf("misuse.xml"));
  EXPECT_FALSE(writer.WriteAttribute(L"a", L"1"));
  EXPECT_EQ(writer.GetErrorText(), L"No Element Nodes Open for Writing Attributes.");

  XMLWriter closedTag;
  closedTag.OpenFile(pathOf("closed.xml"));
  closedTag.StartElement(L"outer");
  closedTag.StartElement(L"inner");
  closedTag.WriteElementText(L"x");
  EXPECT_FALSE(closedTag.WriteAttribute(L"a", L"1"));
  // The text ended inner, so the innermost open element is outer, whose start tag was closed when
  // inner began.
  EXPECT_EQ(closedTag.GetErrorText(), L"Attributes Section already closed for outer");
  // After the first error the writer refuses further elements, even where they would otherwise be
  // allowed.
  EXPECT_FALSE(closedTag.StartElement(L"more"));

  // Text with no element to belong to, at the start or after the last element closed.
  for (const bool afterAnElement : {false, true}) {
    XMLWriter text;
    text.OpenFile(pathOf("text.xml"));
    if (afterAnElement) {
      text.StartElement(L"a");
      text.StopElement();
    }
    EXPECT_FALSE(text.WriteElementText(L"x"));
    EXPECT_TRUE(text.HasFailed());
    EXPECT_EQ(text.GetErrorText(), L"No Element Nodes Open for Writing Text.");
    // Closing still succeeds after an error and writes what came before it. Both rounds use the
    // same name, so the second also shows that the file is replaced and not appended to.
    EXPECT_TRUE(text.CloseFile());
    EXPECT_EQ(read("text.xml"), kBom + (afterAnElement ? "<a/>\n" : ""));
  }

  XMLWriter unbalanced;
  unbalanced.OpenFile(pathOf("unbalanced.xml"));
  unbalanced.StartElement(L"a");
  unbalanced.StopElement();
  // The single element is already closed, so this stop has no start to match.
  EXPECT_FALSE(unbalanced.StopElement());
  EXPECT_TRUE(unbalanced.HasFailed());
  EXPECT_EQ(unbalanced.GetErrorText(), L"Stop Element Calls do not match StartElement Calls.");
  EXPECT_FALSE(unbalanced.StartElement(L"b"));
  EXPECT_TRUE(unbalanced.CloseFile());
  EXPECT_EQ(read("unbalanced.xml"), kBom + "<a/>\n");
}

TEST_F(XMLWriterTest, ClosingWithoutAFileNameFailsOnce) {
  XMLWriter writer;
  writer.StartElement(L"a");
  EXPECT_FALSE(writer.CloseFile());
  EXPECT_EQ(writer.GetErrorText(), L"File not Open");
  // The missing name is reported by the first close only; a repeated close returns true.
  EXPECT_TRUE(writer.CloseFile());
}

TEST_F(XMLWriterTest, FormattedTextIsWrittenAsItStands) {
  XMLWriter writer;
  writer.OpenFile(pathOf("crc.txt"));
  writer.WriteFormatted("123");
  EXPECT_TRUE(writer.CloseFile());
  // Formatted text needs no open element and gets no tags or line end, but the mark still precedes
  // it.
  EXPECT_EQ(read("crc.txt"), kBom + "123");
}

TEST_F(XMLWriterTest, ChecksumMatchesTheReaderOfTheSameFile) {
  XMLWriter writer;
  writer.OpenFile(pathOf("big \u00e9.xml"));
  writer.StartElement(L"root");
  // Enough to pass through the staging area many times, with multi-byte characters.
  for (int i = 0; i < 300; ++i) {
    writer.StartElement(L"entry");
    // The text written next ends each entry, so the 300 entries are siblings under root and not
    // nested.
    writer.WriteAttribute(L"id", i);
    // In UTF-8 these characters take 2, 3 and 4 bytes, so a boundary of the staging area can fall
    // within one. The surrogate pair must come out as a single 4-byte sequence.
    writer.WriteElementText(std::wstring(L"\u00e9\u20ac text ") + wchar_t(0xD83D) +
                            wchar_t(0xDE00));
  }
  ASSERT_TRUE(writer.CloseFile());
  const std::string bytes = read("big \u00e9.xml");
  Buffer raw;
  raw.WriteBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(writer.GetChecksum(), raw.GetCRC32(0));

  XMLParser parser;
  ASSERT_TRUE(parser.OpenFile(pathOf("big \u00e9.xml")));
  // Writer, raw bytes and reader must all give the same value, which holds only if each includes
  // the mark.
  EXPECT_EQ(parser.GetChecksum(), writer.GetChecksum());
  XMLElement e;
  int texts = 0;
  while (parser.NextElement(&e)) {
    if (e.type != XMLElement::TYPE_TEXT) continue;
    ++texts;
    EXPECT_EQ(e.value, std::wstring(L"\u00e9\u20ac text ") + wchar_t(0xD83D) + wchar_t(0xDE00));
  }
  EXPECT_FALSE(parser.HasFailed());
  EXPECT_EQ(texts, 300);
}

TEST_F(XMLWriterTest, AFileThatCannotBeWrittenGivesFalse) {
  // A plain file stands where the path needs a folder, so the output cannot be created.
  const std::string blocker = mTemp.write("file", "x");
  XMLWriter writer;
  writer.OpenFile(platform::utf8ToUtf16(blocker + "/sub.xml"));
  writer.StartElement(L"a");
  EXPECT_FALSE(writer.CloseFile());
  // A failed write shows only in the result of CloseFile; the error state stays clear.
  EXPECT_FALSE(writer.HasFailed());
}

}  // namespace
}  // namespace Plumo

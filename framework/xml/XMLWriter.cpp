/*
 * Builds an XML document from nested calls. Text goes through WriteText into the small mStaging
 * array and from there into mOutput, which CloseFile puts on disk. mElements holds the names still
 * open and supplies indentation and end tags. mAttributesOpen tells that the last start tag still
 * lacks its '>', so the next call decides how that tag ends. After misuse sets mFailed, the
 * element and attribute calls return false until OpenFile clears it.
 */
#include "framework/xml/XMLWriter.h"

#include "engine/text/KTextFace.h"
#include "framework/util/StringUtils.h"

namespace Plumo {
namespace {

constexpr std::uint8_t kUtf8ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// A name with other characters, such as '-' or ':', is still written; it only brings a warning.
bool isValidName(const std::wstring& name) {
  for (const wchar_t c : name) {
    const bool valid = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') ||
                       (c >= L'0' && c <= L'9') || c == L'_';
    if (!valid) return false;
  }
  return true;
}

}  // namespace

XMLWriter::XMLWriter() {
  for (const std::uint8_t b : kUtf8ByteOrderMark) mStaging[mStagingCount++] = b;
}

XMLWriter::~XMLWriter() { CloseFile(); }

bool XMLWriter::OpenFile(const std::wstring& fileName) {
  mFileName = fileName;
  mFailed = false;
  return true;
}

void XMLWriter::FlushStaging() {
  mOutput.WriteBytes(mStaging, mStagingCount);
  mStagingCount = 0;
}

void XMLWriter::WriteText(const std::wstring& text) {
  for (const wchar_t unit : text) {
    // Flushes from 252 bytes on, so that the longest form of a unit fits into the 256.
    if (mStagingCount + kMaxUnitBytes >= kStagingSize) FlushStaging();
    KTextFace::encodeChar(K_TEXT_UTF8, mStaging, &mStagingCount, static_cast<std::uint32_t>(unit));
  }
}

void XMLWriter::WriteIndent(std::size_t depth) { WriteText(std::wstring(depth, L'\t')); }

void XMLWriter::WritePendingWarnings() {
  while (!mPendingWarnings.empty()) {
    WriteText(L"<!--  " + mPendingWarnings.back() + L" -->\n");
    mPendingWarnings.pop_back();
  }
}

bool XMLWriter::Fail(const std::wstring& message) {
  mErrorText = message;
  mFailed = true;
  return false;
}

bool XMLWriter::StartElement(const std::wstring& name) {
  if (mFailed) return false;
  // The parent's start tag is closed before the warnings, since a comment cannot stand inside a
  // tag.
  if (mAttributesOpen) WriteText(L">\n");
  if (!isValidName(name))
    mPendingWarnings.push_back(L"WARNING: " + name + L" is an Invalid Node Name.");
  WritePendingWarnings();
  mElements.push_back(name);
  WriteIndent(mElements.size() - 1);
  WriteText(L"<" + name);
  mAttributesOpen = true;
  return true;
}

bool XMLWriter::WriteAttribute(const std::wstring& name, const std::wstring& value) {
  if (mFailed) return false;
  if (!mAttributesOpen) {
    if (!mElements.empty())
      return Fail(L"Attributes Section already closed for " + mElements.back());
    return Fail(L"No Element Nodes Open for Writing Attributes.");
  }
  // The tag is still open here, so the warning waits for the next StartElement or StopElement.
  if (!isValidName(name))
    mPendingWarnings.push_back(L"WARNING: " + name + L" is an invalid Attribute Name.");
  WriteText(L" " + name + L"=\"" + EncodeXmlEntities(value) + L"\"");
  return true;
}

bool XMLWriter::WriteAttribute(const std::wstring& name, std::int32_t value) {
  return WriteAttribute(name, StringToWString(StrFormat("%d", value)));
}

bool XMLWriter::WriteAttribute(const std::wstring& name, float value) {
  // "%f" writes six decimals: 0.5 becomes 0.500000, and finer fractions are lost.
  return WriteAttribute(name, StringToWString(StrFormat("%f", static_cast<double>(value))));
}

bool XMLWriter::WriteElementText(const std::wstring& text) {
  if (mFailed) return false;
  // Text needs an element to belong to.
  if (mElements.empty()) return Fail(L"No Element Nodes Open for Writing Text.");
  if (mAttributesOpen) {
    WriteText(L">");
    mAttributesOpen = false;
  }
  const std::wstring name = mElements.back();
  // The element ends here, so no StopElement may follow for it.
  mElements.pop_back();
  // No second try with the text entity-encoded: the only failure here is memory running out as
  // the output grows, by then part of the text is in the output, and the encoded text is longer
  // still. The exception reaches the caller rather than a document holding the text twice.
  WriteText(text);
  WriteText(L"</" + name + L">\n");
  return true;
}

bool XMLWriter::StopElement() {
  if (mFailed) return false;
  if (mElements.empty()) return Fail(L"Stop Element Calls do not match StartElement Calls.");
  const std::wstring name = mElements.back();
  mElements.pop_back();
  // A start tag still open has nothing inside it, so the short form is enough.
  if (mAttributesOpen) {
    WriteText(L"/>\n");
  } else {
    // With the name removed, the size is the element's own depth: 0 for the root.
    WriteIndent(mElements.size());
    WriteText(L"</" + name + L">\n");
  }
  mAttributesOpen = false;
  WritePendingWarnings();
  return true;
}

void XMLWriter::WriteFormatted(const std::string& text) { WriteText(StringToWString(text)); }

void XMLWriter::CloseElements() {
  // Makes a later CloseFile, such as the destructor's, return at once; after CloseToBytes no file
  // is written.
  mClosed = true;
  while (!mElements.empty() && !mFailed) StopElement();
  FlushStaging();
}

std::vector<std::uint8_t> XMLWriter::CloseToBytes() {
  if (!mClosed) CloseElements();
  const std::uint8_t* data = mOutput.GetDataPtr();
  return std::vector<std::uint8_t>(data, data + mOutput.GetDataLen());
}

bool XMLWriter::CloseFile() {
  if (mClosed) return true;
  CloseElements();
  if (mFileName.empty()) return Fail(L"File not Open");
  return WriteBufferToFile(mFileName, mOutput);
}

// Bytes still waiting in mStaging are not covered.
std::uint32_t XMLWriter::GetChecksum() const { return mOutput.GetCRC32(0); }

}  // namespace Plumo

/*
 * Writes the typed values of a store, which it does not own or change, as XML or binary for
 * PlumoPropertiesParser to read back. WritePropertiesFile chooses the form by extension, and both
 * forms go through integers, booleans, doubles, strings and lists in that order. A null store is
 * recorded through Fail, while trouble with the output shows in the returned false. The binary
 * form is built whole in a Buffer and reaches the disk in one last step.
 */
#include "framework/properties/PlumoPropertiesWriter.h"

#include <cstring>

#include "engine/core/KMiscTools.h"
#include "framework/properties/BinaryPropertyFormat.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Buffer.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLWriter.h"

namespace Plumo {
namespace {

constexpr wchar_t kNullStore[] = L"Error: Cannot write NULL Properties Pointer.";

// The attribute has to be written while the start tag is still open, so it precedes the text. No
// StopElement follows, because WriteElementText is relied on to close the element, as it is for
// list items below.
void writeEntry(XMLWriter& writer, const wchar_t* type, const std::wstring& key,
                const std::wstring& text) {
  writer.StartElement(type);
  writer.WriteAttribute(L"id", key);
  writer.WriteElementText(text);
}

// The mirror of readDouble in the parser, low byte first: 1.0 is written as six zero bytes, then
// F0 and 3F. A change here needs the same change there.
void writeDouble(Buffer& buffer, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  for (int shift = 0; shift < 64; shift += 8)
    buffer.WriteByte(static_cast<std::uint8_t>(bits >> shift));
}

}  // namespace

const PlumoProperties* PlumoPropertiesWriter::SetProperties(const PlumoProperties* properties) {
  mProperties = properties;
  return mProperties;
}

bool PlumoPropertiesWriter::Fail(const std::wstring& text) {
  // Always returning false lets a caller report and leave in one statement.
  if (mFailed) return false;
  mFailed = true;
  mErrorText = text;
  engineLog("Plumo::PlumoPropertiesWriter::Fail :Error: %s", WStringToString(text).c_str());
  return false;
}

bool PlumoPropertiesWriter::WritePropertiesFile(const std::wstring& path) {
  if (!mProperties) return Fail(kNullStore);
  if (StringToLower(GetPathExtension(path)) != L"xml") return WritePropertiesFileBinary(path);

  XMLWriter writer;
  writer.OpenFile(path);
  writer.StartElement(L"Properties");
  for (const auto& [key, value] : mProperties->Integers())
    writeEntry(writer, L"Integer", key, StrFormat(L"%d", value));
  for (const auto& [key, value] : mProperties->Booleans())
    writeEntry(writer, L"Boolean", key, value ? L"true" : L"false");
  // Six decimals are kept, so 0.1234567 is written as 0.123457. The binary form keeps all 64 bits.
  for (const auto& [key, value] : mProperties->Doubles())
    writeEntry(writer, L"Double", key, StrFormat(L"%f", value));
  for (const auto& [key, value] : mProperties->Strings())
    writeEntry(writer, L"String", key, EncodeXmlEntities(value));
  for (const auto& [key, items] : mProperties->StringVectors()) {
    writer.StartElement(L"StringArray");
    writer.WriteAttribute(L"id", key);
    for (const std::wstring& item : items) {
      writer.StartElement(L"String");
      writer.WriteElementText(EncodeXmlEntities(item));
    }
    // Closes the StringArray; the StopElement after the loop closes "Properties".
    writer.StopElement();
  }
  writer.StopElement();
  return writer.CloseFile();
}

bool PlumoPropertiesWriter::WritePropertiesFileBinary(const std::wstring& path) {
  if (!mProperties) return Fail(kNullStore);
  Buffer buffer;
  buffer.WriteBytes(kPropertiesMagic, sizeof(kPropertiesMagic));
  // Sections in the order integers, booleans, doubles, strings, lists.
  // A string too long for its 16-bit count would leave a file that cannot be read back.
  bool fits = true;
  // The reader loops by this count, so it must equal the number of entries that follow. An empty
  // map still gets its type and a count of 0, so an empty store gives the magic plus five sections
  // of 8 bytes, 40 in all.
  auto section = [&](std::int32_t type, std::size_t count) {
    buffer.WriteLong(type);
    buffer.WriteLong(static_cast<std::int32_t>(count));
  };
  section(SECTION_INTEGER, mProperties->Integers().size());
  for (const auto& [key, value] : mProperties->Integers()) {
    // The &= form still calls WriteString after an earlier string failed to fit; the outcome is
    // looked at once, at the end.
    fits &= buffer.WriteString(key);
    buffer.WriteLong(value);
  }
  section(SECTION_BOOLEAN, mProperties->Booleans().size());
  for (const auto& [key, value] : mProperties->Booleans()) {
    fits &= buffer.WriteString(key);
    buffer.WriteBoolean(value);
  }
  section(SECTION_DOUBLE, mProperties->Doubles().size());
  for (const auto& [key, value] : mProperties->Doubles()) {
    fits &= buffer.WriteString(key);
    writeDouble(buffer, value);
  }
  section(SECTION_STRING, mProperties->Strings().size());
  for (const auto& [key, value] : mProperties->Strings()) {
    fits &= buffer.WriteString(key);
    // The encoded text is what has to fit the count: a "<" written as "&lt;" takes four characters
    // of it.
    fits &= buffer.WriteString(EncodeXmlEntities(value));
  }
  section(SECTION_STRING_VECTOR, mProperties->StringVectors().size());
  for (const auto& [key, items] : mProperties->StringVectors()) {
    fits &= buffer.WriteString(key);
    buffer.WriteLong(static_cast<std::int32_t>(items.size()));
    for (const std::wstring& item : items) fits &= buffer.WriteString(EncodeXmlEntities(item));
  }
  // Nothing has been written to path yet, so a string that does not fit leaves an existing file as
  // it was.
  if (!fits) return false;
  return WriteBufferToFile(path, buffer);
}

}  // namespace Plumo

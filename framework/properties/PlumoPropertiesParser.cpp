/*
 * Reads a property file, in XML or binary form, and passes its typed entries to a store that it
 * points to but does not own. ParsePropertiesFile picks the form; both XML entry points meet in
 * ParseOpenedXML, which pulls elements from mXMLParser and hands each nested level to its own
 * method, and that method reads through its own end tag. XML faults go through Fail into mFailed
 * and mErrorText, and mFailed decides the XML result. The binary reader works on a Buffer instead
 * and reports by its return value and the log. With a null store the input is still read and
 * checked, but nothing is stored.
 */
#include "framework/properties/PlumoPropertiesParser.h"

#include <cstring>

#include "engine/core/KMiscTools.h"
#include "framework/properties/BinaryPropertyFormat.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Buffer.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"

namespace Plumo {
namespace {

std::string quoted(const std::wstring& path) { return "\"" + WStringToString(path) + "\""; }

// The read position is in bits, so it is divided by 8: with 10 bytes of data and the position at
// bit 32, 6 bytes are left. The division rounds down, so a byte that is partly read still counts
// as left.
std::int32_t bytesLeft(const Buffer& buffer) {
  return buffer.GetDataLen() - buffer.GetReadBitPos() / 8;
}

// Checks for the four bytes before reading, and leaves value as it was when they are not there.
bool readLong(Buffer& buffer, std::int32_t& value) {
  if (bytesLeft(buffer) < 4) return false;
  value = buffer.ReadLong();
  return true;
}

// False when the string ended before its count: cut by the end or malformed.
bool readString(Buffer& buffer, std::wstring& text) {
  if (bytesLeft(buffer) < 2) return false;
  // Peeks at the count without moving the read position, because ReadString has to start at the
  // count itself. The position must be on a byte boundary here.
  const std::uint8_t* count = buffer.GetDataPtr() + buffer.GetReadBitPos() / 8;
  // The low byte comes first and the result is signed: bytes 05 00 give 5, and FF FF give -1.
  const auto units = static_cast<std::int16_t>(count[0] | (count[1] << 8));
  text = buffer.ReadString();
  // A zero or negative count passes whatever the text is. A positive one must match the length
  // read, so a count of 5 that yields 3 characters is reported as cut.
  return units <= 0 || static_cast<std::int32_t>(text.size()) == units;
}

// Puts the value together low byte first, so the file reads the same on a host of either byte
// order. The caller must have made sure that eight bytes are left.
double readDouble(Buffer& buffer) {
  std::uint64_t bits = 0;
  for (int shift = 0; shift < 64; shift += 8)
    bits |= static_cast<std::uint64_t>(buffer.ReadByte()) << shift;
  double value = 0.0;
  // Copying the bytes keeps the exact bit pattern; reading the integer through a double pointer
  // would break the aliasing rules. The pattern 0x3FF0000000000000 becomes 1.0.
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace

PlumoPropertiesParser::PlumoPropertiesParser(PlumoProperties* properties)
    : mProperties(properties) {}

// Defined here because the header only declares XMLParser, and the unique_ptr needs the full type
// to delete it.
PlumoPropertiesParser::~PlumoPropertiesParser() = default;

// Changes the target store only; an earlier failure and its text remain.
PlumoProperties* PlumoPropertiesParser::SetProperties(PlumoProperties* properties) {
  mProperties = properties;
  return mProperties;
}

void PlumoPropertiesParser::Fail(const std::wstring& text) {
  // The first failure wins because later ones may just follow from it; ParseOpenedXML, for one,
  // calls Fail again with the reader's error. Nothing in this class clears mFailed, so after a
  // failure later XML parses return false too.
  if (mFailed) return;
  mFailed = true;
  mErrorText = text;
  if (mXMLParser) {
    if (mXMLParser->GetCurrentLineNum() > 0)
      mErrorText += StrFormat(L" on Line %d", mXMLParser->GetCurrentLineNum());
    if (!mXMLParser->GetFileName().empty())
      mErrorText += L" in File '" + StringToWString(mXMLParser->GetFileName()) + L"'";
  }
  engineLog("Plumo::PlumoPropertiesParser::Fail :Error: %s", WStringToString(mErrorText).c_str());
}

bool PlumoPropertiesParser::ParsePropertiesFile(const std::wstring& path) {
  // The extension is compared in lower case, so "A.XML" takes the XML path, while a path with no
  // extension is read as binary.
  if (StringToLower(GetPathExtension(path)) != L"xml") return ParsePropertiesFileBinary(path);

  mXMLParser = std::make_unique<XMLParser>();
  if (!mXMLParser->OpenFile(path)) {
    engineLog(
        "Plumo::PlumoPropertiesParser::ParsePropertiesFile :Warning: Properties File not "
        "found: %s.",
        quoted(path).c_str());
    // A file that cannot be opened gives false without setting mFailed, so HasFailed does not tell
    // this case from a good parse; the return value does.
    mXMLParser.reset();
    return false;
  }
  return ParseOpenedXML(path);
}

bool PlumoPropertiesParser::ParsePropertiesXMLData(const std::uint8_t* bytes, std::size_t size,
                                                   const std::wstring& name) {
  mXMLParser = std::make_unique<XMLParser>();
  if (!mXMLParser->OpenData(bytes, size, name)) {
    mXMLParser.reset();
    return false;
  }
  return ParseOpenedXML(name);
}

bool PlumoPropertiesParser::ParseOpenedXML(const std::wstring& path) {
  // A null store is logged but does not stop the parse, so the file's faults are still found.
  if (!mProperties) {
    engineLog(
        "Plumo::PlumoPropertiesParser::ParsePropertiesFile :Warning: Attempting to Parse "
        "Properties File %s with NULL Properties Pointer.",
        quoted(path).c_str());
  }
  if (!mXMLParser->HasFailed()) {
    XMLElement element;
    bool going = true;
    // Element kinds other than start and text are passed over here. Leaving the loop is not itself
    // an error: the result below comes from mFailed.
    while (going && mXMLParser->NextElement(&element)) {
      if (element.type == XMLElement::TYPE_START) {
        if (element.value == L"Properties") {
          going = ParseProperties();
        } else {
          Fail(L"Invalid Section '" + element.value + L"'");
          going = false;
        }
      } else if (element.type == XMLElement::TYPE_TEXT) {
        Fail(L"Element Not Expected '" + element.value + L"'");
        going = false;
      }
    }
  }
  // This must come before the reset, since Fail takes the line and file name from the reader. If a
  // fault was recorded already, that one is kept.
  if (mXMLParser->HasFailed()) Fail(mXMLParser->GetErrorText());
  mXMLParser.reset();
  return !mFailed;
}

// Starts just after the opening "Properties" tag. The methods it calls use up the end tags of
// their own elements, so the end tag seen in this loop is the one that closes "Properties".
bool PlumoPropertiesParser::ParseProperties() {
  XMLElement element;
  while (mXMLParser->NextElement(&element)) {
    if (element.type == XMLElement::TYPE_START) {
      const auto id = element.attributes.find(L"id");
      // An entry without an id is no error; it is stored under the empty key.
      const std::wstring key = id == element.attributes.end() ? std::wstring() : id->second;
      if (element.value == L"StringArray") {
        std::vector<std::wstring> items;
        if (!ParseStringArray(items)) return false;
        // The list is stored after its end tag was reached, so a broken list leaves nothing
        // behind.
        if (mProperties) mProperties->SetStringVector(key, items);
        continue;
      }
      // StoreEntry does nothing for a name it does not know, so unknown types have to be refused
      // here. A new scalar type needs a change in both places.
      if (element.value != L"String" && element.value != L"Boolean" &&
          element.value != L"Integer" && element.value != L"Double") {
        Fail(L"Invalid Section '" + element.value + L"'");
        return false;
      }
      std::wstring text;
      if (!ParseElementText(text)) return false;
      StoreEntry(element.value, key, text);
      // StoreEntry returns nothing; a value it cannot convert shows up in mFailed.
      if (mFailed) return false;
    } else if (element.type == XMLElement::TYPE_END) {
      return true;
    } else if (element.type == XMLElement::TYPE_TEXT) {
      Fail(L"Element Not Expected '" + element.value + L"'");
      return false;
    }
  }
  // The elements ran out before the end tag. Whether that counts as a failure is left to the
  // reader's own state, which ParseOpenedXML checks.
  return false;
}

void PlumoPropertiesParser::StoreEntry(const std::wstring& type, const std::wstring& key,
                                       const std::wstring& text) {
  if (type == L"String") {
    if (mProperties) mProperties->SetString(key, text);
  } else if (type == L"Boolean") {
    // Upper case makes the match ignore case: "yes" becomes "YES" and gives true. Empty text
    // matches neither list and fails.
    const std::wstring upper = StringToUpper(text);
    bool value = false;
    if (upper == L"1" || upper == L"YES" || upper == L"ON" || upper == L"TRUE") {
      value = true;
    } else if (!(upper == L"0" || upper == L"NO" || upper == L"OFF" || upper == L"FALSE")) {
      Fail(L"Invalid Boolean Value: '" + upper + L"'");
      return;
    }
    if (mProperties) mProperties->SetBoolean(key, value);
  } else if (type == L"Integer") {
    std::int32_t value = 0;
    if (!StringToInt(text, value)) {
      Fail(L"Invalid Integer Value: '" + text + L"'");
      return;
    }
    if (mProperties) mProperties->SetInteger(key, value);
  } else if (type == L"Double") {
    double value = 0.0;
    if (!StringToDouble(text, value)) {
      Fail(L"Invalid Double Value: '" + text + L"'");
      return;
    }
    if (mProperties) mProperties->SetDouble(key, value);
  }
}

// Appends the items in file order up to the list's end tag; an empty list succeeds with no items.
// On failure items may be partly filled, and the caller drops it.
bool PlumoPropertiesParser::ParseStringArray(std::vector<std::wstring>& items) {
  XMLElement element;
  while (mXMLParser->NextElement(&element)) {
    if (element.type == XMLElement::TYPE_START) {
      if (element.value != L"String") {
        Fail(L"Invalid Section '" + element.value + L"'");
        return false;
      }
      std::wstring text;
      if (!ParseElementText(text)) return false;
      items.push_back(text);
    } else if (element.type == XMLElement::TYPE_END) {
      return true;
    } else if (element.type == XMLElement::TYPE_TEXT) {
      Fail(L"Element Not Expected '" + element.value + L"'");
      return false;
    }
  }
  return false;
}

// The reader hands out text with its entities decoded already; decoding again would turn a
// stored "&amp;lt;" into "<" and swallow text between a literal '&' and a later ';'.
bool PlumoPropertiesParser::ParseElementText(std::wstring& text) {
  // An element with no text, such as an empty String, must give an empty value and not what the
  // caller passed in.
  text.clear();
  XMLElement element;
  while (mXMLParser->NextElement(&element)) {
    if (element.type == XMLElement::TYPE_START) {
      Fail(L"Unexpected Section: '" + element.value + L"'");
      return false;
    }
    if (element.type == XMLElement::TYPE_END) return true;
    if (element.type == XMLElement::TYPE_TEXT) text = element.value;
  }
  return false;
}

bool PlumoPropertiesParser::ParsePropertiesFileBinary(const std::wstring& path) {
  if (!mProperties) {
    engineLog(
        "Plumo::PlumoPropertiesParser::ParsePropertiesFileBinary :Warning: Attempting to "
        "Parse Properties File %s with NULL Properties Pointer.",
        quoted(path).c_str());
  }
  Buffer buffer;
  if (!ReadBufferFromFile(path, buffer)) return false;
  std::uint8_t magic[sizeof(kPropertiesMagic)] = {};
  buffer.ReadBytes(magic, sizeof(magic));
  // The length is tested first, so a file shorter than the magic is a bad header whatever the
  // array holds.
  if (buffer.GetDataLen() < static_cast<std::int32_t>(sizeof(magic)) ||
      std::memcmp(magic, kPropertiesMagic, sizeof(magic)) != 0) {
    engineLog(
        "Plumo::PlumoPropertiesParser::ParsePropertiesFileBinary :Error: Failed to Parse "
        "Binary Properties File %s with Bad Header.",
        quoted(path).c_str());
    return false;
  }
  // An entry cut by the end of the data is dropped: its value would be made up of zeros.
  while (!buffer.AtEnd()) {
    std::int32_t type = 0;
    std::int32_t count = 0;
    // Fewer than four bytes cannot hold a type. Reading stops there and the result is still true,
    // as it is for any data after a good header.
    if (!readLong(buffer, type)) break;
    // An unknown type skips just its own four bytes, and the next four are tried as a type. The
    // range test also means that the default case below gets the list type, so a new type needs
    // its own case.
    if (type < SECTION_STRING || type > SECTION_STRING_VECTOR) continue;
    if (!readLong(buffer, count)) break;
    bool whole = true;
    // A zero or negative count reads no entries, and a count larger than the data stops at the end
    // of the data.
    for (std::int32_t i = 0; i < count && whole && !buffer.AtEnd(); ++i) {
      std::wstring key;
      whole = readString(buffer, key);
      switch (type) {
        case SECTION_STRING: {
          std::wstring value;
          whole = whole && readString(buffer, value);
          // The writer encodes entities in this form as well, and the buffer hands the text out as
          // stored, so it is decoded here, unlike in the XML form.
          if (whole && mProperties) mProperties->SetString(key, XMLParser::DecodeEntities(value));
          break;
        }
        case SECTION_BOOLEAN: {
          whole = whole && bytesLeft(buffer) >= 1;
          const bool value = whole && buffer.ReadBoolean();
          if (whole && mProperties) mProperties->SetBoolean(key, value);
          break;
        }
        case SECTION_INTEGER: {
          std::int32_t value = 0;
          whole = whole && readLong(buffer, value);
          if (whole && mProperties) mProperties->SetInteger(key, value);
          break;
        }
        case SECTION_DOUBLE: {
          whole = whole && bytesLeft(buffer) >= static_cast<std::int32_t>(sizeof(double));
          const double value = whole ? readDouble(buffer) : 0.0;
          if (whole && mProperties) mProperties->SetDouble(key, value);
          break;
        }
        default: {
          std::int32_t itemCount = 0;
          whole = whole && readLong(buffer, itemCount);
          std::vector<std::wstring> items;
          // An item count beyond the data cannot run on: with a count of 5 and data for 2 items,
          // the third pass finds the end, clears whole, and the list is dropped.
          for (std::int32_t j = 0; whole && j < itemCount; ++j) {
            std::wstring item;
            whole = !buffer.AtEnd() && readString(buffer, item);
            items.push_back(XMLParser::DecodeEntities(item));
          }
          if (whole && mProperties) mProperties->SetStringVector(key, items);
          break;
        }
      }
    }
    // After a cut entry the read position may lie in the middle of a value, so nothing after it
    // can be taken as a section.
    if (!whole) break;
  }
  return true;
}

}  // namespace Plumo

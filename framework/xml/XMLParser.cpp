/*
 * Turns XML bytes into single elements on demand. OpenData takes the checksum of the raw bytes,
 * decodes them and stores the text reversed in mPending, so that reading a character is a pop from
 * the end and putting one back is an append. NextElement consumes characters from there until one
 * tag, text run, instruction or comment is complete, and keeps the path of open elements in
 * mSection to check end tags. A self-closing tag puts its own end tag back into mPending, so
 * callers get a start and an end for it. Once mFailed is set, NextElement returns false until
 * OpenData clears it.
 */
#include "framework/xml/XMLParser.h"

#include <vector>

#include "engine/text/KTextFace.h"
#include "framework/util/Buffer.h"
#include "framework/util/StringUtils.h"

namespace Plumo {
namespace {

constexpr std::uint32_t kByteOrderMark = 0xFEFF;
constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;
// Room after the data so that a sequence cut by the end stops on a 0 unit.
constexpr std::size_t kPadding = 4;
constexpr wchar_t kCommentName[] = L"!--";

bool endsWith(const std::wstring& text, const wchar_t* tail) {
  const std::wstring suffix(tail);
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The characters of the bytes, as 16-bit units: the mark dropped, characters beyond U+FFFF as
// surrogate pairs; a 0 character ends the text.
std::wstring decodeText(const std::uint8_t* data, std::size_t size) {
  std::int32_t encoding = K_TEXT_8BIT;
  const auto length = static_cast<std::int32_t>(size);
  KTextFace::detectBom(data, length, &encoding);
  std::vector<std::uint8_t> padded(data, data + size);
  padded.resize(size + kPadding, 0);
  const bool sixteenBit = encoding == K_TEXT_UTF16LE || encoding == K_TEXT_UTF16BE;
  // The position counts units, so a 16-bit encoding ends at half the byte count; an odd last byte
  // starts no character (5 bytes give 2 units).
  const std::int32_t end = sixteenBit ? length / 2 : length;
  std::wstring text;
  text.reserve(size);
  std::int32_t position = 0;
  while (position < end) {
    const std::uint32_t c = KTextFace::decodeChar(encoding, padded.data(), &position, true);
    if (c == 0) break;
    // The mark is dropped wherever it occurs, not just at the start.
    if (c == kByteOrderMark) continue;
    if (c < kFirstSupplementary) {
      text += static_cast<wchar_t>(c);
    } else if (c <= kLastCodePoint) {
      // Example: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D; the low ten
      // bits 0x200 give 0xDE00. The second unit needs no subtraction, because 0x10000 has none of
      // its low ten bits set.
      text += static_cast<wchar_t>(0xD800 + ((c - kFirstSupplementary) >> 10));
      text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      text += static_cast<wchar_t>(kReplacement);
    }
  }
  return text;
}

// What is known of the tag being read.
struct TagState {
  // White space was passed since the last character kept; it takes effect only when the next one
  // arrives.
  bool hadSpace = false;
  bool inValue = false;
  bool inQuote = false;
  // Set when a quote closes, so that an empty quoted value counts as finished although
  // attributeValue is empty.
  bool quoted = false;
  bool nameDone = false;
  std::wstring attributeName;
  std::wstring attributeValue;
};

}  // namespace

bool XMLParser::OpenFile(const std::wstring& path) {
  Buffer buffer;
  // An empty file counts as unreadable. Text left from an earlier file stays in mPending, but
  // mFailed keeps NextElement from reading it.
  if (!ReadBufferFromFile(path, buffer) || buffer.GetDataLen() == 0) {
    mLineNum = 0;
    mFailed = true;
    mErrorText = L"Unable to open file " + path;
    return false;
  }
  return OpenData(buffer.GetDataPtr(), static_cast<std::size_t>(buffer.GetDataLen()), path);
}

bool XMLParser::OpenFile(const std::string& path) { return OpenFile(StringToWString(path)); }

bool XMLParser::OpenData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name) {
  Buffer buffer;
  buffer.SetData(bytes, static_cast<std::int32_t>(size));
  mChecksum = buffer.GetCRC32(0);
  mFileName = WStringToString(name);
  mSection.clear();
  mErrorText.clear();
  mLineNum = 1;
  mFailed = false;
  const std::wstring text =
      decodeText(buffer.GetDataPtr(), static_cast<std::size_t>(buffer.GetDataLen()));
  mPending.assign(text.rbegin(), text.rend());
  // False with mFailed still clear when no text came out, for example from a file holding only a
  // byte-order mark.
  return !mPending.empty();
}

std::string XMLParser::GetFileText() const {
  std::string text;
  text.reserve(mPending.size());
  for (auto it = mPending.rbegin(); it != mPending.rend(); ++it) {
    const auto c = static_cast<std::uint32_t>(*it);
    text += static_cast<char>(c <= 0xFF ? c : 0);
  }
  return text;
}

std::string XMLParser::GetChecksumText() const { return StrFormat("%u", mChecksum); }

bool XMLParser::HasAttribute(const XMLElement* element, const std::wstring& name) const {
  return element && element->attributes.count(name) > 0;
}

void XMLParser::AddAttribute(XMLElement* element, const std::wstring& name,
                             const std::wstring& value) {
  // A repeated name replaces the earlier value; NextElement relies on this when it cuts a '/' off
  // the last value.
  if (element) element->attributes[name] = value;
}

std::wstring XMLParser::DecodeEntities(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size());
  // Once no ';' follows, no later '&' can start an entity.
  bool semicolonAhead = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c != L'&' || !semicolonAhead) {
      result += c;
      continue;
    }
    const std::size_t end = text.find(L';', i + 1);
    if (end == std::wstring::npos) {
      semicolonAhead = false;
      result += c;
      continue;
    }
    const std::wstring name = text.substr(i + 1, end - i - 1);
    if (name == L"lt")
      result += L'<';
    else if (name == L"amp")
      result += L'&';
    else if (name == L"gt")
      result += L'>';
    else if (name == L"quot")
      result += L'"';
    else if (name == L"apos")
      result += L'\'';
    else if (name == L"nbsp")
      result += L' ';
    else if (name == L"cr")
      result += L'\n';
    else
      result += L'&';
    // Moves to the ';', which the loop then steps over. The result is not scanned again, so a
    // decoded '&' followed by "lt;" stays as text.
    i = end;
  }
  return result;
}

bool XMLParser::Fail(const std::wstring& message) {
  mFailed = true;
  mErrorText = message;
  return false;
}

void XMLParser::PushBack(const std::wstring& text) {
  // Appended backwards, so that the first character of the text is the next one read: "abc" goes
  // in as "cba".
  for (auto it = text.rbegin(); it != text.rend(); ++it) mPending += *it;
}

bool XMLParser::NextElement(XMLElement* e) {
  if (!e || mFailed) return false;
  for (;;) {
    e->type = XMLElement::TYPE_NONE;
    // Taken before the tag changes mSection: a start tag reports only the elements around it.
    e->section = mSection;
    e->value.clear();
    e->instruction.clear();
    e->attributes.clear();
    TagState tag;

    // The value may be tag.attributeValue itself, so it is stored before the clearing.
    auto storeAttribute = [&](const std::wstring& value) {
      AddAttribute(e, DecodeEntities(tag.attributeName), DecodeEntities(value));
      tag.attributeName.clear();
      tag.attributeValue.clear();
      tag.inValue = false;
      tag.quoted = false;
    };

    // Adds one character to the part of the element being read. With fromQuote set, a '=' is plain
    // content and does not start a value.
    auto ordinary = [&](wchar_t c, bool fromQuote) {
      if (e->type == XMLElement::TYPE_NONE) e->type = XMLElement::TYPE_TEXT;
      if (e->type == XMLElement::TYPE_TEXT || e->type == XMLElement::TYPE_END) {
        // A run of white space becomes one blank, written only once more text follows, so none is
        // left at the end.
        if (tag.hadSpace) {
          e->value += L' ';
          tag.hadSpace = false;
        }
        e->value += c;
        return;
      }
      // Start tag: the name, then attributes.
      if (!tag.nameDone) {
        if (!tag.hadSpace) {
          e->value += c;
          return;
        }
        tag.nameDone = true;
        tag.hadSpace = false;
      }
      if (!tag.inValue) {
        // A '=' after blanks still belongs to the name before it. Another character after a blank
        // starts a new attribute, and the old one is stored with an empty value.
        if (c == L'=' && !fromQuote) {
          tag.inValue = true;
          tag.hadSpace = false;
          return;
        }
        if (tag.hadSpace && !tag.attributeName.empty()) storeAttribute(tag.attributeValue);
        tag.hadSpace = false;
        tag.attributeName += c;
        return;
      }
      // A blank ends a value only when there is one, so blanks between '=' and the value are
      // skipped.
      if (tag.hadSpace && (!tag.attributeValue.empty() || tag.quoted)) {
        storeAttribute(tag.attributeValue);
        tag.hadSpace = false;
        tag.attributeName += c;
        return;
      }
      tag.hadSpace = false;
      tag.attributeValue += c;
    };

    bool finished = false;
    while (!finished) {
      if (mPending.empty()) {
        // Trailing white space leaves the type at TYPE_NONE and ends the file normally; a tag or
        // text run cut by the end is an error.
        if (e->type != XMLElement::TYPE_NONE) return Fail(L"Unexpected End of File");
        return false;
      }
      const wchar_t c = mPending.back();
      mPending.pop_back();
      if (c == L'\n') ++mLineNum;

      if (e->type == XMLElement::TYPE_COMMENT) {
        e->instruction += c;
        if (c == L'>' && endsWith(e->instruction, L"-->")) {
          e->instruction.resize(e->instruction.size() - 3);
          finished = true;
        }
        continue;
      }
      if (e->type == XMLElement::TYPE_INSTRUCTION) {
        // The target runs to the first white space; that character and the rest go to the
        // instruction. The closing "?>" can end either, so the string just written is the one
        // tested.
        std::wstring& target =
            (e->instruction.empty() && !IsWhiteSpace(static_cast<std::uint32_t>(c)))
                ? e->value
                : e->instruction;
        target += c;
        if (c == L'>' && endsWith(target, L"?>")) {
          target.resize(target.size() - 2);
          finished = true;
        }
        continue;
      }
      if (c == L'"') {
        tag.inQuote = !tag.inQuote;
        if (!tag.inQuote) tag.quoted = true;
        // Text keeps its quote marks; in a tag they only delimit.
        if (e->type == XMLElement::TYPE_NONE || e->type == XMLElement::TYPE_TEXT) ordinary(c, true);
        continue;
      }
      if (tag.inQuote) {
        ordinary(c, true);
        continue;
      }
      if (c == L'<') {
        if (e->type == XMLElement::TYPE_NONE) {
          e->type = XMLElement::TYPE_START;
        } else if (e->type == XMLElement::TYPE_TEXT) {
          // This '<' opens the next element, so it goes back for the next call.
          mPending += c;
          finished = true;
        } else {
          return Fail(L"Unexpected '<'");
        }
      } else if (c == L'>') {
        if (e->type == XMLElement::TYPE_START) {
          bool selfClosing = false;
          // A closing '/' ends up in one of three places: as an attribute name of its own after a
          // blank, at the end of the last value, or at the end of the element name.
          if (tag.attributeName == L"/") {
            selfClosing = true;
          } else if (!tag.attributeName.empty() || tag.inValue) {
            // Copies, because storeAttribute clears the originals. A value read as "1/" is stored
            // that way first and then replaced by "1" under the same name.
            std::wstring value = tag.attributeValue;
            const std::wstring name = tag.attributeName;
            storeAttribute(value);
            if (!value.empty() && value.back() == L'/') {
              value.pop_back();
              tag.attributeName = name;
              storeAttribute(value);
              selfClosing = true;
            }
          } else if (!e->value.empty() && e->value.back() == L'/') {
            e->value.pop_back();
            selfClosing = true;
          }
          // The next call reads this end tag and matches it like a written one.
          if (selfClosing) PushBack(L"</" + e->value + L">");
          mSection = mSection.empty() ? e->value : mSection + L"/" + e->value;
          finished = true;
        } else if (e->type == XMLElement::TYPE_END) {
          if (mSection.empty()) return Fail(L"Unexpected End");
          // With mSection "a/b" the end tag must be named b, and mSection then becomes "a".
          const auto slash = mSection.rfind(L'/');
          const std::wstring last =
              slash == std::wstring::npos ? mSection : mSection.substr(slash + 1);
          if (last != e->value)
            return Fail(L"End '" + e->value + L"' Doesn't Match Start '" + last + L"'");
          mSection.resize(slash == std::wstring::npos ? 0 : slash);
          finished = true;
        } else {
          return Fail(L"Unexpected '>'");
        }
      } else if (c == L'/' && e->type == XMLElement::TYPE_START && e->value.empty()) {
        e->type = XMLElement::TYPE_END;
      } else if (c == L'?' && e->type == XMLElement::TYPE_START && e->value.empty()) {
        e->type = XMLElement::TYPE_INSTRUCTION;
      } else if (IsWhiteSpace(static_cast<std::uint32_t>(c))) {
        // White space before the first character of a name or text is ignored.
        if (!e->value.empty()) tag.hadSpace = true;
        // A comment begins as a tag named "!--" and is recognised at the white space after it,
        // which is itself dropped.
        if (e->type == XMLElement::TYPE_START && e->value == kCommentName)
          e->type = XMLElement::TYPE_COMMENT;
      } else if (static_cast<std::uint32_t>(c) <= 32) {
        return Fail(L"Illegal Character");
      } else {
        ordinary(c, false);
      }
    }
    // Decoded only here: mSection and the pushed-back end tag hold the name as written, so start
    // and end names compare alike.
    e->value = DecodeEntities(e->value);
    if (e->type == XMLElement::TYPE_COMMENT && !mReturnComments) continue;
    return true;
  }
}

}  // namespace Plumo

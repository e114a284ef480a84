// A pull reader of XML files: the whole file is read and decoded at once, then handed out one
// element at a time. Encodings come from the byte-order mark (none: Latin-1); the checksum of
// the raw bytes is kept for callers that compare it with a stored one.
#pragma once

#include <cstdint>
#include <string>

#include "framework/xml/XMLElement.h"

namespace Plumo {

class XMLParser {
 public:
  XMLParser() = default;
  virtual ~XMLParser() = default;

  bool OpenFile(const std::wstring& path);
  bool OpenFile(const std::string& path);
  // Starts reading text given in memory, as a file of these bytes would be read.
  bool OpenData(const std::uint8_t* bytes, std::size_t size, const std::wstring& name);

  // False at the end (HasFailed false) or on an error (HasFailed true).
  bool NextElement(XMLElement* element);

  bool HasFailed() const { return mFailed; }
  std::wstring GetErrorText() const { return mErrorText; }
  std::string GetFileName() const { return mFileName; }
  std::int32_t GetCurrentLineNum() const { return mLineNum; }
  // The text not yet read, one byte per character (0 for a character above U+00FF).
  std::string GetFileText() const;
  std::string GetChecksumText() const;
  std::uint32_t GetChecksum() const { return mChecksum; }

  bool HasAttribute(const XMLElement* element, const std::wstring& name) const;
  void AddAttribute(XMLElement* element, const std::wstring& name, const std::wstring& value);
  // "lt", "amp", "gt", "quot", "apos", "nbsp" (a blank) and "cr" (a line feed); another name
  // between '&' and ';' gives a lone '&'.
  static std::wstring DecodeEntities(const std::wstring& text);

  // Comments are skipped unless this is set.
  bool mReturnComments = false;

 private:
  bool Fail(const std::wstring& message);
  void PushBack(const std::wstring& text);

  std::string mFileName;
  std::wstring mErrorText;
  std::int32_t mLineNum = 0;
  bool mFailed = false;
  // Decoded text still to read, last character first.
  std::wstring mPending;
  std::wstring mSection;
  std::uint32_t mChecksum = 0;
};

}  // namespace Plumo

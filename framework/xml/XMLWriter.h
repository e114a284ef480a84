// Writes one XML document (UTF-8 with a byte-order mark, tab-indented, one element per line)
// into memory and puts it into its file when closed. Name problems become comments in the
// output; misuse sets the failed flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/util/Buffer.h"

namespace Plumo {

class XMLWriter {
 public:
  XMLWriter();
  // Closes the document first.
  virtual ~XMLWriter();
  XMLWriter(const XMLWriter&) = delete;
  XMLWriter& operator=(const XMLWriter&) = delete;

  // Nothing reaches the disk before CloseFile.
  bool OpenFile(const std::wstring& fileName);
  bool HasFailed() const { return mFailed; }
  std::wstring GetErrorText() const { return mErrorText; }

  bool StartElement(const std::wstring& name);
  // The value is entity-encoded.
  bool WriteAttribute(const std::wstring& name, const std::wstring& value);
  bool WriteAttribute(const std::wstring& name, std::int32_t value);
  bool WriteAttribute(const std::wstring& name, float value);
  // Written as given, then the element's end tag.
  bool WriteElementText(const std::wstring& text);
  bool StopElement();
  // Raw text: no encoding, indentation or line end.
  void WriteFormatted(const std::string& text);
  // Closes the open elements and writes the file; false when it could not be written (the old
  // file then stays as it was) or no file was opened.
  bool CloseFile();
  // Closes the open elements and hands back the document's bytes; no file is written.
  std::vector<std::uint8_t> CloseToBytes();
  // CRC-32 of the bytes written, byte-order mark included; complete after CloseFile.
  std::uint32_t GetChecksum() const;

 private:
  static constexpr std::int32_t kStagingSize = 256;
  // The longest UTF-8 form of one unit.
  static constexpr std::int32_t kMaxUnitBytes = 4;

  void WriteText(const std::wstring& text);
  void FlushStaging();
  void CloseElements();
  void WriteIndent(std::size_t depth);
  void WritePendingWarnings();
  bool Fail(const std::wstring& message);

  std::int32_t mStagingCount = 0;
  std::uint8_t mStaging[kStagingSize] = {};
  Buffer mOutput;
  std::wstring mFileName;
  std::wstring mErrorText;
  bool mFailed = false;
  bool mAttributesOpen = false;
  bool mClosed = false;
  std::vector<std::wstring> mElements;
  std::vector<std::wstring> mPendingWarnings;
};

}  // namespace Plumo

// Reads a property file into a store: the XML form (root "Properties", one element per entry
// named after its type) when the extension is "xml", else the binary form (magic "wmbp" and
// typed sections). Entries read before a fault stay in the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plumo {

class PlumoProperties;
class XMLParser;

class PlumoPropertiesParser {
 public:
  explicit PlumoPropertiesParser(PlumoProperties* properties);
  virtual ~PlumoPropertiesParser();
  PlumoPropertiesParser(const PlumoPropertiesParser&) = delete;
  PlumoPropertiesParser& operator=(const PlumoPropertiesParser&) = delete;

  virtual PlumoProperties* GetProperties() { return mProperties; }
  virtual PlumoProperties* SetProperties(PlumoProperties* properties);

  bool ParsePropertiesFile(const std::wstring& path);
  bool ParsePropertiesFileBinary(const std::wstring& path);
  // The XML form from bytes already read; name stands for the file in messages.
  bool ParsePropertiesXMLData(const std::uint8_t* bytes, std::size_t size,
                              const std::wstring& name);
  // Keeps the first failure, with the line and file of the XML being read.
  void Fail(const std::wstring& text);

  bool HasFailed() const { return mFailed; }
  std::wstring GetErrorText() const { return mErrorText; }

 private:
  // Parses the file mXMLParser has open.
  bool ParseOpenedXML(const std::wstring& path);
  bool ParseProperties();
  bool ParseStringArray(std::vector<std::wstring>& items);
  bool ParseElementText(std::wstring& text);
  void StoreEntry(const std::wstring& type, const std::wstring& id, const std::wstring& text);

  std::unique_ptr<XMLParser> mXMLParser;
  std::wstring mErrorText;
  bool mFailed = false;
  PlumoProperties* mProperties;
};

}  // namespace Plumo

// Writes a store as a property file: the XML form when the extension is "xml", else the binary
// form. The file is replaced only once the whole new file is written.
#pragma once

#include <string>

namespace Plumo {

class PlumoProperties;

class PlumoPropertiesWriter {
 public:
  explicit PlumoPropertiesWriter(const PlumoProperties* properties) : mProperties(properties) {}
  virtual ~PlumoPropertiesWriter() = default;

  virtual const PlumoProperties* GetProperties() { return mProperties; }
  virtual const PlumoProperties* SetProperties(const PlumoProperties* properties);
  virtual bool WritePropertiesFile(const std::wstring& path);
  virtual bool WritePropertiesFileBinary(const std::wstring& path);
  virtual std::wstring GetErrorText() { return mErrorText; }
  virtual bool HasFailed() { return mFailed; }
  // Keeps the first failure; always false.
  virtual bool Fail(const std::wstring& text);

 private:
  const PlumoProperties* mProperties;
  std::wstring mErrorText;
  bool mFailed = false;
};

}  // namespace Plumo

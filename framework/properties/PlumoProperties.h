// A typed key-value store: one map per value type, so one key may hold a value of each type.
// Getters with a default are silent; those without one log a warning for a missing key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Plumo {

class PlumoProperties {
 public:
  using StringVector = std::vector<std::wstring>;

  PlumoProperties() = default;
  virtual ~PlumoProperties() = default;

  virtual bool GetBoolean(const std::wstring& key, bool defaultValue) const;
  virtual bool GetBoolean(const std::wstring& key) const;
  virtual std::int32_t GetInteger(const std::wstring& key, std::int32_t defaultValue) const;
  virtual std::int32_t GetInteger(const std::wstring& key) const;
  virtual double GetDouble(const std::wstring& key, double defaultValue) const;
  virtual double GetDouble(const std::wstring& key) const;
  virtual std::wstring GetString(const std::wstring& key, const std::wstring& defaultValue) const;
  virtual std::wstring GetString(const std::wstring& key) const;
  virtual StringVector GetStringVector(const std::wstring& key) const;

  virtual void SetBoolean(const std::wstring& key, bool value);
  virtual void SetInteger(const std::wstring& key, std::int32_t value);
  virtual void SetDouble(const std::wstring& key, double value);
  virtual void SetString(const std::wstring& key, const std::wstring& value);
  virtual void SetStringVector(const std::wstring& key, const StringVector& value);

  virtual bool HasString(const std::wstring& key) const;
  virtual bool HasInteger(const std::wstring& key) const;
  virtual bool HasBoolean(const std::wstring& key) const;
  virtual bool HasDouble(const std::wstring& key) const;
  virtual bool HasStringVector(const std::wstring& key) const;

  virtual void Clear();

  // The maps, in key order, for the property writer.
  const std::map<std::wstring, StringVector>& StringVectors() const { return mStringVectors; }
  const std::map<std::wstring, bool>& Booleans() const { return mBooleans; }
  const std::map<std::wstring, std::wstring>& Strings() const { return mStrings; }
  const std::map<std::wstring, std::int32_t>& Integers() const { return mIntegers; }
  const std::map<std::wstring, double>& Doubles() const { return mDoubles; }

 private:
  std::map<std::wstring, StringVector> mStringVectors;
  std::map<std::wstring, bool> mBooleans;
  std::map<std::wstring, std::wstring> mStrings;
  std::map<std::wstring, std::int32_t> mIntegers;
  std::map<std::wstring, double> mDoubles;
};

}  // namespace Plumo

/*
 * Stores values in one map per type and reads them back through two shared lookups, one silent and
 * one that logs. Setters write straight to the map of their type, and nothing is converted between
 * maps. There is no locking, so threads that share an object must coordinate their calls.
 */
#include "framework/properties/PlumoProperties.h"

#include "engine/core/KMiscTools.h"
#include "framework/util/StringUtils.h"

namespace Plumo {
namespace {

// Map is deduced from the first argument alone, so a fallback such as 0 or false converts to the
// stored type. The result is a copy and stays valid when the store changes.
template <class Map>
typename Map::mapped_type lookUp(const Map& map, const std::wstring& key,
                                 const typename Map::mapped_type& fallback) {
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

// The key comes from files: it is an argument, never part of the format.
template <class Map>
typename Map::mapped_type lookUpOrWarn(const Map& map, const std::wstring& key,
                                       const typename Map::mapped_type& fallback,
                                       const char* method, const char* what) {
  // Using find instead of the index operator keeps the map const and adds no entry for a missing
  // key.
  const auto it = map.find(key);
  if (it != map.end()) return it->second;
  engineLog("Plumo::PlumoProperties::%s :Warning: %s %s", method, WStringToString(key).c_str(),
            what);
  return fallback;
}

}  // namespace

bool PlumoProperties::GetBoolean(const std::wstring& key, bool defaultValue) const {
  return lookUp(mBooleans, key, defaultValue);
}

// A stored false and a missing key return the same value; HasBoolean tells them apart without
// logging.
bool PlumoProperties::GetBoolean(const std::wstring& key) const {
  return lookUpOrWarn(mBooleans, key, false, "GetBoolean",
                      "Boolean Variable not found. {Default = false;}");
}

// A key set with SetDouble is not seen here, and the default comes back.
std::int32_t PlumoProperties::GetInteger(const std::wstring& key, std::int32_t defaultValue) const {
  return lookUp(mIntegers, key, defaultValue);
}

std::int32_t PlumoProperties::GetInteger(const std::wstring& key) const {
  return lookUpOrWarn(mIntegers, key, 0, "GetInteger",
                      "Integer Variable not found. {Default = 0;}");
}

double PlumoProperties::GetDouble(const std::wstring& key, double defaultValue) const {
  return lookUp(mDoubles, key, defaultValue);
}

double PlumoProperties::GetDouble(const std::wstring& key) const {
  return lookUpOrWarn(mDoubles, key, 0.0, "GetDouble",
                      "Double Variable not found. {Default = 0.0;}");
}

std::wstring PlumoProperties::GetString(const std::wstring& key,
                                        const std::wstring& defaultValue) const {
  return lookUp(mStrings, key, defaultValue);
}

std::wstring PlumoProperties::GetString(const std::wstring& key) const {
  return lookUpOrWarn(mStrings, key, std::wstring(), "GetString",
                      "String Variable not found. {Default = ;}");
}

// Vectors have no getter with a default, so check HasStringVector first where a missing key is
// normal.
PlumoProperties::StringVector PlumoProperties::GetStringVector(const std::wstring& key) const {
  return lookUpOrWarn(mStringVectors, key, StringVector(), "GetStringVector",
                      "String Vector not found. Default = {}");
}

// Adds the key or overwrites its value. The same key in the other maps is left alone.
void PlumoProperties::SetBoolean(const std::wstring& key, bool value) { mBooleans[key] = value; }

void PlumoProperties::SetInteger(const std::wstring& key, std::int32_t value) {
  mIntegers[key] = value;
}

void PlumoProperties::SetDouble(const std::wstring& key, double value) { mDoubles[key] = value; }

void PlumoProperties::SetString(const std::wstring& key, const std::wstring& value) {
  mStrings[key] = value;
}

void PlumoProperties::SetStringVector(const std::wstring& key, const StringVector& value) {
  mStringVectors[key] = value;
}

// Each check looks in its own map: after SetInteger on "lives", HasInteger is true and HasString
// stays false.
bool PlumoProperties::HasString(const std::wstring& key) const { return mStrings.count(key) > 0; }
bool PlumoProperties::HasInteger(const std::wstring& key) const { return mIntegers.count(key) > 0; }
bool PlumoProperties::HasBoolean(const std::wstring& key) const { return mBooleans.count(key) > 0; }
bool PlumoProperties::HasDouble(const std::wstring& key) const { return mDoubles.count(key) > 0; }
bool PlumoProperties::HasStringVector(const std::wstring& key) const {
  return mStringVectors.count(key) > 0;
}

// Empties the maps in place, so references handed out by accessors such as Strings() stay valid
// and now show empty maps.
void PlumoProperties::Clear() {
  mStringVectors.clear();
  mBooleans.clear();
  mStrings.clear();
  mIntegers.clear();
  mDoubles.clear();
}

}  // namespace Plumo

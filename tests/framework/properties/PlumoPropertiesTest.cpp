/*
 * Checks the property store in memory. It keeps one map per value type, so a key set in one map is
 * absent from the others. A getter whose own map lacks the key returns the caller's fallback, or
 * zero or an empty value when none is given.
 */
#include <gtest/gtest.h>

#include "framework/properties/PlumoProperties.h"

namespace Plumo {
namespace {

TEST(PlumoProperties, GettersFallBackToTheirDefaults) {
  PlumoProperties store;
  EXPECT_EQ(store.GetInteger(L"Volume"), 0);
  EXPECT_EQ(store.GetInteger(L"Volume", 25), 25);
  EXPECT_FALSE(store.GetBoolean(L"b"));
  EXPECT_TRUE(store.GetBoolean(L"b", true));
  EXPECT_EQ(store.GetDouble(L"d"), 0.0);
  EXPECT_EQ(store.GetDouble(L"d", 1.5), 1.5);
  EXPECT_EQ(store.GetString(L"s"), L"");
  EXPECT_EQ(store.GetString(L"s", L"x"), L"x");
  EXPECT_TRUE(store.GetStringVector(L"v").empty());
}

TEST(PlumoProperties, EachTypeHasItsOwnMap) {
  PlumoProperties store;
  store.SetString(L"A", L"1");
  EXPECT_TRUE(store.HasString(L"A"));
  EXPECT_FALSE(store.HasInteger(L"A"));
  EXPECT_EQ(store.GetInteger(L"A", 7), 7);

  // The second call replaces the value, so the map still holds one entry, and the string under the
  // same key stays.
  store.SetInteger(L"A", 1);
  store.SetInteger(L"A", 2);
  EXPECT_EQ(store.GetInteger(L"A"), 2);
  EXPECT_EQ(store.Integers().size(), 1u);
  EXPECT_EQ(store.GetString(L"A"), L"1");

  store.SetStringVector(L"L", {});
  // An empty list counts as present: Has tells it from an absent key, Get cannot.
  EXPECT_TRUE(store.HasStringVector(L"L"));
  EXPECT_TRUE(store.GetStringVector(L"L").empty());
  store.SetBoolean(L"", true);
  store.SetDouble(L"a", 2.5);
  EXPECT_TRUE(store.GetBoolean(L""));
  // Keys are case-sensitive: the double is under a, not A.
  EXPECT_FALSE(store.HasDouble(L"A"));

  store.Clear();
  for (const wchar_t* key : {L"A", L"L", L"", L"a"}) {
    EXPECT_FALSE(store.HasString(key) || store.HasInteger(key) || store.HasBoolean(key) ||
                 store.HasDouble(key) || store.HasStringVector(key));
  }
}

}  // namespace
}  // namespace Plumo

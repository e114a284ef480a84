// The registry of main objects: its values at construction and the comics accessors.
#include <gtest/gtest.h>

#include "framework/app/PlumoAppBase.h"
#include "game/shell/TInstances.h"

namespace {

using Plumo::TInstances;

class TInstancesTest : public ::testing::Test {
 protected:
  // The registry is one object shared by the whole program, so it is reset on both sides of a
  // test: before, to drop what earlier code stored, and after, so that nothing stored here reaches
  // the next test.
  void SetUp() override { TInstances::ResetForTests(); }
  void TearDown() override { TInstances::ResetForTests(); }
};

TEST_F(TInstancesTest, StartsWithNothingRegistered) {
  // DebugKeys takes its value from the application when the registry is built, so the false
  // expected below holds only while no application exists.
  ASSERT_EQ(Plumo::gApp, nullptr);
  const TInstances& r = TInstances::Instance();
  EXPECT_EQ(r.Game, nullptr);
  EXPECT_EQ(r.Params, nullptr);
  EXPECT_EQ(r.Audio, nullptr);
  EXPECT_EQ(r.Daisy, nullptr);
  EXPECT_EQ(r.GetComics(), nullptr);
  EXPECT_EQ(r.LoadingOwner, 'I');
  EXPECT_EQ(r.LoadScreen, nullptr);
  EXPECT_FALSE(r.DebugKeys);
  EXPECT_EQ(r.FrameFactor, 1.6666666f);
  // 100 / 60 is 1.666..., rounded to the nearest float; the comparison is exact, so the constant
  // may not drift by even one bit.
  EXPECT_EQ(r.FrameFactor, static_cast<float>(100.0 / 60.0));
  EXPECT_FALSE(r.GameCenterEnabled);
  EXPECT_EQ(r.GameCenter, nullptr);
  EXPECT_TRUE(r.InfoText.empty());
  EXPECT_EQ(r.FirstRaisedLevel, -1);
}

TEST_F(TInstancesTest, DebugKeysFollowsTheApplicationsFlagAtConstruction) {
  Plumo::PlumoAppBase app;
  app.SetDebugKeysEnabled(true);
  // SetUp built the registry before app existed, so it is built again here to pick up the flag.
  // The value is copied at that moment: clearing the application's flag afterwards leaves
  // DebugKeys true.
  TInstances::ResetForTests();
  EXPECT_TRUE(TInstances::Instance().DebugKeys);
  app.SetDebugKeysEnabled(false);
  EXPECT_TRUE(TInstances::Instance().DebugKeys);
}

TEST_F(TInstancesTest, ComicsIsSetAndClearedThroughItsAccessors) {
  auto* comics = reinterpret_cast<Plumo::Comics*>(0x1000);  // never dereferenced
  TInstances& r = TInstances::Instance();
  r.SetComics(comics);
  EXPECT_EQ(r.GetComics(), comics);
  r.ClearComics();
  EXPECT_EQ(r.GetComics(), nullptr);
}

TEST_F(TInstancesTest, ResetForgetsWhatWasStored) {
  TInstances& r = TInstances::Instance();
  r.FirstRaisedLevel = 7;
  r.LoadingOwner = TInstances::kLoadingForLevel;
  r.InfoText = "text";
  TInstances::ResetForTests();
  // The reset restores the values in place, so references taken earlier, such as r, stay usable.
  EXPECT_EQ(&TInstances::Instance(), &r);
  EXPECT_EQ(r.FirstRaisedLevel, -1);
  EXPECT_EQ(r.LoadingOwner, 'I');
  EXPECT_TRUE(r.InfoText.empty());
}

}  // namespace

// The identity strings and data paths, and the application that takes them at construction.
#include <gtest/gtest.h>

#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/app/ProgramConstants.h"

namespace {

// Usable in constant expressions: nothing that runs before main can see them unset.
static_assert(std::wstring_view(Plumo::kProgramTitle) == L"Vantorel: Yolv");

TEST(ProgramConstants, HoldTheProgramsIdentityAndDataPaths) {
  EXPECT_EQ(std::wstring(Plumo::kProgramMaker), L"Korvanta");
  EXPECT_EQ(std::wstring(Plumo::kProgramTitle), L"Vantorel: Yolv");
  EXPECT_EQ(std::wstring(Plumo::kProgramVersion), L"1.0");
  EXPECT_EQ(std::wstring(Plumo::kDefaultPropertiesPath), L"data/properties/default.xml");
  EXPECT_EQ(std::wstring(Plumo::kSettingsPath), L"data/properties/settings_reg.xml");
  EXPECT_EQ(std::wstring(Plumo::kResourceManifestPath), L"data/properties/resources.xml");
}

TEST(ProgramConstants, TheApplicationTakesMakerTitleAndVersion) {
  Plumo::PlumoAppBase app;
  EXPECT_EQ(app.mCompanyName, L"Korvanta");
  EXPECT_EQ(app.mTitle, L"Vantorel: Yolv");
  EXPECT_EQ(app.mVersion, L"1.0");
}

}  // namespace

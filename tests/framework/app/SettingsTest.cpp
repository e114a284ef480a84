// The settings file: shipped and per-user files, the application's keys and Registry* access.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/util/StringUtils.h"
#include "tests/framework/app/AppTestSupport.h"

namespace {

using apptest::RecordingApp;
using testsupport::AppHarness;
using testsupport::AppHarnessOptions;

// Starts a real application in the harness with chosen settings files, then checks which value
// wins, what is stored and when it reaches the disk. Each file is assembled from entry strings by
// the helper here and handed to the harness as an option. What the application wrote is read back
// from the per-user folder by a separate parser, so disk contents are judged apart from the values
// the application holds in memory.
std::string Properties(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n" + entries + "</Properties>\n";
}

// The per-user file as the application would read it back.
Plumo::PlumoProperties ReadUserFile(const std::string& folder) {
  Plumo::PlumoProperties p;
  // The parser fills p through the pointer. Its result is not checked here, so a failed read shows
  // up only as keys the callers find absent.
  Plumo::PlumoPropertiesParser parser(&p);
  parser.ParsePropertiesFile(Plumo::StringToWString(folder + "settings_reg.xml"));
  return p;
}

TEST(Settings, WithoutFilesTheDefaultsHoldAndAllEightKeysAreWritten) {
  AppHarnessOptions options;
  options.settingsXml = Properties("");
  // Copied out of the harness because the file is complete only after the block has destroyed it,
  // and h can no longer be asked then.
  std::string folder;
  {
    AppHarness<RecordingApp> h(options);
    APP_HARNESS_REQUIRE_DISPLAY(h);
    ASSERT_TRUE(h.initResult());
    RecordingApp& app = h.app();
    EXPECT_FALSE(app.mWindowed);
    EXPECT_EQ(app.GetMusicVolume(), 25);
    EXPECT_EQ(app.GetSfxVolume(), 100);
    EXPECT_EQ(app.GetVoiceVolume(), 50);
    EXPECT_EQ(app.GetLocalSoundVolume(), 50);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_TRUE(app.mWaitForVSync);
    folder = h.userFolder();
    h.step();
  }  // the after-loop work writes the settings
  const Plumo::PlumoProperties p = ReadUserFile(folder);
  for (const wchar_t* key : {L"IsWindowed", L"Muted", L"WaitForVSync", L"isWideScreen"}) {
    EXPECT_TRUE(p.HasBoolean(key)) << Plumo::WStringToString(key);
  }
  for (const wchar_t* key : {L"MusicVolume", L"SfxVolume", L"VoiceVolume", L"LocalSoundVolume"}) {
    EXPECT_TRUE(p.HasInteger(key)) << Plumo::WStringToString(key);
  }
}

TEST(Settings, PerUserKeysBeatShippedOnesAndWrongTypesCountAsAbsent) {
  AppHarnessOptions options;
  options.settingsXml = Properties(
      "<Integer id=\"MusicVolume\">40</Integer><Boolean id=\"IsWindowed\">true</Boolean>"
      "<Boolean id=\"WaitForVSync\">false</Boolean>");
  // 80 must win over the shipped 40. SfxVolume is given as a string, so the integer lookup passes
  // over it and the default of 100 stands, while a string read still returns "7".
  options.userSettingsXml =
      Properties("<Integer id=\"MusicVolume\">80</Integer><String id=\"SfxVolume\">7</String>");
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  EXPECT_EQ(app.GetMusicVolume(), 80);
  EXPECT_TRUE(app.mWindowed);
  EXPECT_EQ(app.GetSfxVolume(), 100);
  std::int32_t number = 0;
  EXPECT_FALSE(app.RegistryReadInteger(L"SfxVolume", &number));
  std::wstring text;
  EXPECT_TRUE(app.RegistryReadString(L"SfxVolume", &text));
  EXPECT_EQ(text, L"7");
  EXPECT_FALSE(app.RegistryReadInteger(L"Missing", &number));
  EXPECT_FALSE(app.RegistryReadInteger(L"MusicVolume", nullptr));
  std::vector<std::wstring> list;
  EXPECT_FALSE(app.RegistryReadStringVector(L"MusicVolume", &list));
}

TEST(Settings, WriteNowWritesAtOnceAndOtherwiseOnlyAtTheEnd) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  const std::string folder = h.userFolder();
  // A process killed after a write without write-now leaves no "x".
  const pid_t child = fork();
  if (child == 0) {
    h.app().RegistryWriteBoolean(L"x", true, false);
    // _exit skips destructors, so the child's copy of the harness cannot write the settings while
    // shutting down.
    _exit(0);
  }
  int status = 0;
  // The child must have ended before the file is read, or the check could pass simply by running
  // too early.
  waitpid(child, &status, 0);
  EXPECT_FALSE(ReadUserFile(folder).HasBoolean(L"x"));
  EXPECT_TRUE(h.app().RegistryWriteBoolean(L"x", true, true));
  EXPECT_TRUE(ReadUserFile(folder).GetBoolean(L"x", false));
  bool value = false;
  EXPECT_TRUE(h.app().RegistryReadBoolean(L"x", &value));
  EXPECT_TRUE(value);
}

TEST(Settings, AFolderInTheFilesPlaceMakesTheWriteFail) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  // A directory under the file's own name cannot be opened for writing, which forces the save to
  // fail.
  std::filesystem::create_directories(h.userFolder() + "settings_reg.xml");
  EXPECT_FALSE(h.app().RegistryWriteInteger(L"n", 3, true));
  std::int32_t n = 0;
  EXPECT_TRUE(h.app().RegistryReadInteger(L"n", &n));  // kept in memory
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(h.app().RegistryWriteInteger(L"n", 4, false));
}

TEST(Settings, OnlyAUserMuteIsWrittenAsMuted) {
  AppHarnessOptions options;
  options.startLoop = false;
  AppHarness<RecordingApp> h(options);
  APP_HARNESS_REQUIRE_DISPLAY(h);
  ASSERT_TRUE(h.initResult());
  RecordingApp& app = h.app();
  // Two mutes are set and only the user's is lifted: the application stays muted by the first, yet
  // Muted is stored as false.
  app.Mute(true);
  app.Mute(false);
  app.Unmute(false);
  EXPECT_TRUE(app.IsMuted());
  app.WriteSettings();
  // The fallback is the opposite of the expected value, so a missing key fails the check instead
  // of passing by default.
  EXPECT_FALSE(ReadUserFile(h.userFolder()).GetBoolean(L"Muted", true));
  app.Mute(false);
  app.WriteSettings();
  EXPECT_TRUE(ReadUserFile(h.userFolder()).GetBoolean(L"Muted", false));
}

TEST(Settings, ASecondStartReadsTheFirstsFileOnlyWhenTheFolderIsKept) {
  AppHarnessOptions options;
  options.startLoop = false;
  {
    // Each run has its own block, so the first application is gone before the second starts on its
    // folder.
    AppHarness<RecordingApp> first(options);
    APP_HARNESS_REQUIRE_DISPLAY(first);
    ASSERT_TRUE(first.initResult());
    first.app().SetMusicVolume(70);
    first.app().WriteSettings();
  }
  AppHarnessOptions kept = options;
  kept.keepUserFolder = true;
  {
    AppHarness<RecordingApp> second(kept);
    ASSERT_TRUE(second.initResult());
    EXPECT_EQ(second.app().GetMusicVolume(), 70);
  }
  AppHarness<RecordingApp> third(options);
  ASSERT_TRUE(third.initResult());
  EXPECT_EQ(third.app().GetMusicVolume(), 25);
}

}  // namespace

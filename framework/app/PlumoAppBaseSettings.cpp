// The settings file (shipped, then per-user), the default properties and the Registry* access to
// the settings set.
#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "engine/window/KWindow.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/app/ProgramConstants.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/properties/PlumoPropertiesParser.h"
#include "framework/properties/PlumoPropertiesWriter.h"
#include "framework/util/FolderHold.h"
#include "framework/util/PathUtils.h"
#include "framework/util/StringUtils.h"
#include "platform/crt/Crt.h"

void engineLog(const char* format, ...);

namespace Plumo {

namespace {

// 1048576 bytes, the bound for the per-user file only; the shipped file is parsed by path without
// it.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

void LogSettingsLine(const std::string& line) {
  // The line goes in as an argument, not as the format, because it can hold a path with a percent
  // sign.
  engineLog("%s", line.c_str());
  KMiscTools::logLine(line.c_str());
}

// Reads the per-user file into the set: one bounded read of one descriptor, never waiting on a
// FIFO. A file that is there but cannot be read holds the per-user folder.
void ReadUserSettingsFile(PlumoProperties& settings) {
  const std::wstring userFile = PlumoAppBase::SettingsFilePath();
  const std::string path = platform::resolvePath(userFile.c_str());
  std::vector<std::uint8_t> bytes;
  if (platform::readFileNoFollow(path, bytes, kMaxSettingsBytes)) {
    PlumoPropertiesParser parser(&settings);
    parser.ParsePropertiesXMLData(bytes.data(), bytes.size(), userFile);
    return;
  }
  // Taken at once, before another call can change errno.
  const int error = errno;
  // A file past any real size is not parsed: it would hold up the start.
  if (error == EFBIG)
    LogSettingsLine(StrFormat("Plumo: the settings file %s is over %zu bytes; not read",
                              path.c_str(), kMaxSettingsBytes));
  else if (IsUnreadableError(error))
    HoldFolderOf(path, error);
}

// Writes the whole set to the per-user file; false when that failed (the old file stays whole).
bool WriteSettingsFile(const PlumoProperties& settings) {
  // Set by HoldFolderOf when the per-user file could not be read. The set then lacks that file's
  // values, and writing it would replace them.
  if (FolderHeld(GetAppDataFolder())) {
    engineLog("Plumo: the settings file is not written: its folder cannot be read");
    return false;
  }
  MakeDirectories(GetAppDataFolder());
  PlumoPropertiesWriter writer(&settings);
  const bool written = writer.WritePropertiesFile(PlumoAppBase::SettingsFilePath());
  if (!written) engineLog("Plumo: could not write the settings file");
  return written;
}

}  // namespace

// Both files go into one set, the shipped one first. The set is created once and kept, so a second
// call parses into what is already there. The results land in members only; no volume or screen
// mode is applied here.
void PlumoAppBase::ReadSettings() {
  if (!mSettingsProperties) mSettingsProperties = std::make_unique<PlumoProperties>();
  PlumoProperties& p = *mSettingsProperties;
  {
    PlumoPropertiesParser parser(&p);
    parser.ParsePropertiesFile(kSettingsPath);
  }
  ReadUserSettingsFile(p);
  // A member changes only when its key is present with the right type. Without a MusicVolume key,
  // for example, mMusicVolume keeps its value and does not become 25.
  if (p.HasBoolean(L"IsWindowed")) mWindowed = p.GetBoolean(L"IsWindowed", mWindowed);
  if (p.HasInteger(L"MusicVolume")) mMusicVolume = p.GetInteger(L"MusicVolume", 25);
  if (p.HasInteger(L"SfxVolume")) mSfxVolume = p.GetInteger(L"SfxVolume", 100);
  if (p.HasInteger(L"VoiceVolume")) mVoiceVolume = p.GetInteger(L"VoiceVolume", 50);
  if (p.HasInteger(L"LocalSoundVolume")) mLocalSoundVolume = p.GetInteger(L"LocalSoundVolume", 50);
  // A stored mute becomes a single count, so one Unmute lifts it. mAutoMuteCount is not touched,
  // so the mute counts as a chosen one and is saved again by WriteSettings.
  if (p.HasBoolean(L"Muted")) mMuteCount = p.GetBoolean(L"Muted", false) ? 1 : 0;
  if (p.HasBoolean(L"WaitForVSync")) mWaitForVSync = p.GetBoolean(L"WaitForVSync", true);
}

void PlumoAppBase::WriteSettings() {
  // Before ReadSettings there is no set, and nothing is written.
  if (!mSettingsProperties) return;
  PlumoProperties& p = *mSettingsProperties;
  p.SetBoolean(L"IsWindowed", mWindowed);
  p.SetInteger(L"MusicVolume", mMusicVolume);
  p.SetInteger(L"SfxVolume", mSfxVolume);
  p.SetInteger(L"VoiceVolume", mVoiceVolume);
  p.SetInteger(L"LocalSoundVolume", mLocalSoundVolume);
  // Automatic mutes are left out, so that a passing one is not restored at the next start: 3 mutes
  // with 2 automatic are saved as muted, 1 mute that is automatic is not.
  p.SetBoolean(L"Muted", mMuteCount - mAutoMuteCount > 0);
  p.SetBoolean(L"WaitForVSync", WantsVSync());
  // Taken from the window, or true without one; ReadSettings copies this key into no member.
  p.SetBoolean(L"isWideScreen", mWindow ? mWindow->getAspectCorrection() : true);
  // Writes every key of the set, including those the RegistryWrite methods stored earlier with
  // writeNow false.
  WriteSettingsFile(p);
}

// A repeated call adds to the same set; the result is the parser's own.
bool PlumoAppBase::ReadDefaultProperties() {
  if (!mDefaultProperties) mDefaultProperties = std::make_unique<PlumoProperties>();
  PlumoPropertiesParser parser(mDefaultProperties.get());
  return parser.ParsePropertiesFile(kDefaultPropertiesPath);
}

// On false the caller's value is untouched, here and in the other three readers, so a default can
// be put there beforehand.
bool PlumoAppBase::RegistryReadStringVector(const std::wstring& key,
                                            std::vector<std::wstring>* value) {
  if (!mSettingsProperties || !value || !mSettingsProperties->HasStringVector(key)) return false;
  const auto stored = mSettingsProperties->GetStringVector(key);
  // A stored but empty list counts as absent, whereas RegistryReadString returns true for any
  // stored string, even an empty one.
  if (stored.empty()) return false;
  *value = stored;
  return true;
}

bool PlumoAppBase::RegistryReadString(const std::wstring& key, std::wstring* value) {
  if (!mSettingsProperties || !value || !mSettingsProperties->HasString(key)) return false;
  *value = mSettingsProperties->GetString(key);
  return true;
}

// The 0 passed below is only a formal default, since the key has just been checked.
bool PlumoAppBase::RegistryReadInteger(const std::wstring& key, std::int32_t* value) {
  if (!mSettingsProperties || !value || !mSettingsProperties->HasInteger(key)) return false;
  *value = mSettingsProperties->GetInteger(key, 0);
  return true;
}

bool PlumoAppBase::RegistryReadBoolean(const std::wstring& key, bool* value) {
  if (!mSettingsProperties || !value || !mSettingsProperties->HasBoolean(key)) return false;
  *value = mSettingsProperties->GetBoolean(key, false);
  return true;
}

// With writeNow false, true means stored in memory only. With writeNow true the whole file is
// rewritten and the result tells whether that worked; after a failure the value stays in the set
// and goes out with the next successful write.
bool PlumoAppBase::RegistryWriteString(const std::wstring& key, const std::wstring& value,
                                       bool writeNow) {
  if (!mSettingsProperties) return false;
  mSettingsProperties->SetString(key, value);
  return !writeNow || WriteSettingsFile(*mSettingsProperties);
}

// Only the set changes, not the members. A key that WriteSettings also fills, such as MusicVolume,
// is overwritten there with the member's value.
bool PlumoAppBase::RegistryWriteInteger(const std::wstring& key, std::int32_t value,
                                        bool writeNow) {
  if (!mSettingsProperties) return false;
  mSettingsProperties->SetInteger(key, value);
  return !writeNow || WriteSettingsFile(*mSettingsProperties);
}

// Follows the same rules as the string and integer writers, so the caller decides when the file is
// rewritten.
bool PlumoAppBase::RegistryWriteBoolean(const std::wstring& key, bool value, bool writeNow) {
  if (!mSettingsProperties) return false;
  mSettingsProperties->SetBoolean(key, value);
  return !writeNow || WriteSettingsFile(*mSettingsProperties);
}

}  // namespace Plumo

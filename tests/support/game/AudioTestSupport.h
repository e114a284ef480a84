// The audio tests: a headless application (no window) whose sound manager records the calls it
// is given before doing them, a real music manager, the engine's sound on the virtual output,
// the framework volumes at their starting values and an empty registry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/TInstances.h"
#include "tests/support/CallLog.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/sound/SoundFixtures.h"

namespace audiotest {

inline std::string narrow(const std::wstring& text) {
  return std::string(text.begin(), text.end());
}
inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The fixtures' tone: an MP3 of 440 Hz.
inline const std::wstring kTone = wide(std::string(VANTOREL_FIXTURES_DIR) + "/sound/tone440.mp3");

// Records each call (name, numbers, path) and then does what the real manager does.
class RecordingSoundManager : public Plumo::SoundManager {
 public:
  explicit RecordingSoundManager(testsupport::CallLog& log) : mLog(log) {}

  std::int32_t AutoLoadSample(const std::wstring& path, std::int32_t volume) override {
    const std::int32_t id = SoundManager::AutoLoadSample(path, volume);
    record("AutoLoadSample", {double(volume), double(id)}, path);
    return id;
  }
  bool LoadSample(std::uint32_t id, const std::wstring& path, std::int32_t volume) override {
    const bool loaded = SoundManager::LoadSample(id, path, volume);
    record("LoadSample", {double(id), double(volume), double(loaded)}, path);
    return loaded;
  }
  using SoundManager::LoadSample;
  void PlaySample(std::uint32_t id, std::uint32_t minInterval) override {
    record("PlaySampleGap", {double(std::int32_t(id)), double(minInterval)});
    SoundManager::PlaySample(id, minInterval);
  }
  void PlaySample(std::uint32_t id, std::int32_t volume) override {
    record("PlaySampleAt", {double(std::int32_t(id)), double(volume)});
    SoundManager::PlaySample(id, volume);
  }
  void PlaySample(std::uint32_t id) override {
    record("PlaySample", {double(std::int32_t(id))});
    SoundManager::PlaySample(id);
  }
  void PlayVoiceSample(std::uint32_t id) override {
    record("PlayVoiceSample", {double(std::int32_t(id))});
    SoundManager::PlayVoiceSample(id);
  }
  std::int32_t GetFreeSampleId() override {
    const std::int32_t id = mNoFreeSlot ? -1 : SoundManager::GetFreeSampleId();
    record("GetFreeSampleId", {double(id)});
    return id;
  }
  bool IsSamplePlaying(std::uint32_t id) override {
    return mPlayingOverride ? mPlaying : SoundManager::IsSamplePlaying(id);
  }
  void MuteLoopingSamples(bool mute) override {
    record("MuteLoopingSamples", {double(mute)});
    SoundManager::MuteLoopingSamples(mute);
  }
  void StopAllLoopingSamples() override {
    record("StopAllLoopingSamples", {});
    SoundManager::StopAllLoopingSamples();
  }

  // Answers of IsSamplePlaying set by the test.
  void SetPlaying(bool playing) {
    mPlayingOverride = true;
    mPlaying = playing;
  }
  // GetFreeSampleId finds nothing, as with all 1024 slots taken.
  bool mNoFreeSlot = false;

 private:
  void record(const char* name, std::vector<double> numbers, const std::wstring& path = {}) {
    testsupport::RecordedCall call{name, std::move(numbers), {}, {}};
    if (!path.empty()) call.texts.push_back(narrow(path));
    mLog.add(std::move(call));
  }

  testsupport::CallLog& mLog;
  bool mPlayingOverride = false;
  bool mPlaying = false;
};

// Records FadeOutAllStreams, then fades.
class RecordingMusicManager : public Plumo::MusicManager {
 public:
  explicit RecordingMusicManager(testsupport::CallLog& log) : mLog(log) {}
  void FadeOutAllStreams(std::int32_t unused, double speed) override {
    mLog.add(testsupport::makeCall("FadeOutAllStreams", speed));
    MusicManager::FadeOutAllStreams(unused, speed);
  }

 private:
  testsupport::CallLog& mLog;
};

// The application: counts settings writes and keeps the profile-free defaults.
class AudioApp : public Plumo::PlumoAppBase {
 public:
  void WriteSettings() override { ++mSettingsWrites; }
  int mSettingsWrites = 0;
};

class AudioTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Plumo::TInstances::ResetForTests();
    mApp = std::make_unique<AudioApp>();
    auto sounds = std::make_unique<RecordingSoundManager>(mCalls);
    mSounds = sounds.get();
    mApp->mSoundManager = std::move(sounds);
    auto music = std::make_unique<RecordingMusicManager>(mCalls);
    mMusic = music.get();
    mApp->mMusicManager = std::move(music);
    Plumo::MusicSoundBase::SetGlobalMusicVolume(Plumo::MusicSoundBase::kInitialMusicVolume);
    Plumo::MusicSoundBase::SetGlobalSoundVolume(Plumo::MusicSoundBase::kInitialSoundVolume);
    Plumo::MusicSoundBase::SetVoiceVolume(Plumo::MusicSoundBase::kInitialVoiceVolume);
    Plumo::MusicSoundBase::SetLocalSound(Plumo::MusicSoundBase::kInitialLocalSoundVolume);
  }
  void TearDown() override {
    mApp.reset();
    KMiscTools::stopMusic();
    Plumo::TInstances::ResetForTests();
    SoundTest::TearDown();
  }

  // A mono 44100 Hz WAV of a constant level, written into the test's folder.
  std::string levelWave(const std::string& name, int frames, std::int16_t level = 16000) const {
    return write(name, soundtest::waveFile(1, 16, 44100,
                                           soundtest::pcmBytes(std::vector<std::int16_t>(
                                               static_cast<std::size_t>(frames), level))));
  }

  testsupport::TempDataHome mHome;
  testsupport::CallLog mCalls;
  std::unique_ptr<AudioApp> mApp;
  RecordingSoundManager* mSounds = nullptr;
  RecordingMusicManager* mMusic = nullptr;
};

}  // namespace audiotest

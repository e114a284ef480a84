// The managers' tests: the engine's sound on the virtual output, the framework volumes at their
// starting values, the engine's diagnostics captured, and small sound files of a constant level.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/KSound.h"
#include "framework/sound/MusicSoundBase.h"
#include "tests/support/LogCapture.h"
#include "tests/support/sound/SoundFixtures.h"

namespace soundtest {

class ManagerTest : public SoundTest {
 protected:
  static constexpr std::int16_t kLevel = 16000;

  void SetUp() override {
    SoundTest::SetUp();
    Plumo::MusicSoundBase::SetGlobalMusicVolume(Plumo::MusicSoundBase::kInitialMusicVolume);
    Plumo::MusicSoundBase::SetGlobalSoundVolume(Plumo::MusicSoundBase::kInitialSoundVolume);
    Plumo::MusicSoundBase::SetVoiceVolume(Plumo::MusicSoundBase::kInitialVoiceVolume);
    Plumo::MusicSoundBase::SetLocalSound(Plumo::MusicSoundBase::kInitialLocalSoundVolume);
  }

  // A mono 44100 Hz WAV of a constant level.
  std::string levelWave(const std::string& name, int frames) const {
    return write(
        name,
        waveFile(1, 16, 44100,
                 pcmBytes(std::vector<std::int16_t>(static_cast<std::size_t>(frames), kLevel))));
  }
  // A mono Ogg Vorbis file of a constant level.
  std::string levelVorbis(const std::string& name, int frames) const {
    return write(
        name,
        vorbisFile(1, 44100, std::vector<std::int16_t>(static_cast<std::size_t>(frames), kLevel)));
  }

  static std::wstring toWide(const std::string& path) {
    return std::wstring(path.begin(), path.end());
  }

  // What a voice of kLevel gives at an engine volume (0..100) after the global scale.
  static double expectedPeak(int volume, int global = 100) {
    const int scaled = volume * global / 100;
    return kLevel * std::pow(10.0, KSound::getVolumeTableEntry(scaled) / 2000.0);
  }
  // The loudest left-channel value of the next frames.
  static int peak(std::size_t frames = 256) {
    int loudest = 0;
    const std::vector<std::int16_t> out = pull(frames);
    for (std::size_t i = 0; i < out.size(); i += 2) loudest = std::max(loudest, std::abs(out[i]));
    return loudest;
  }

  testsupport::LogCapture mLog;
};

}  // namespace soundtest

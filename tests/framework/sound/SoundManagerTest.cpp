/*
 * Drives the sound manager's 1024 sample slots through loading, plain, delayed, chained and
 * looping plays, fades, mutes and releases. Two things move a test on: pulling frames from the
 * output lets voices run to their end, and Update lets the manager free finished samples, count
 * down delays, restart loops and step fades. Neither does the other's work, so the order of pulls
 * and updates matters. Results are read from the rendered peak, the reported volumes and the
 * captured warnings.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/sound/SoundManager.h"
#include "tests/framework/sound/ManagerFixture.h"

namespace {

using Plumo::MusicSoundBase;
using Plumo::SoundManager;

constexpr const char* kPlayInvalid =
    "Plumo::SoundManager::PlaySample: WARNING : Invalid sample ID.";
// Playing an id and finding this line is how the tests prove that a slot has been freed.
constexpr const char* kPlayNoSound =
    "Plumo::SoundManager::PlaySample: WARNING : No sound instance for specified sample ID.";

class Samples : public soundtest::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    mManager = std::make_unique<SoundManager>();
  }
  void TearDown() override {
    // The manager is destroyed while the engine it plays through is still up.
    mManager.reset();
    ManagerTest::TearDown();
  }
  // Loads a constant-level WAV of the given length into id.
  void load(std::uint32_t id, int frames, int volume = 100) {
    // A failed ASSERT leaves only this helper, not the calling test. The file is named after the
    // id, so loading an id again rewrites its file.
    ASSERT_TRUE(mManager->LoadSample(
        id, toWide(levelWave("s" + std::to_string(id) + ".wav", frames)), volume));
  }

  std::unique_ptr<SoundManager> mManager;
};

TEST_F(Samples, IdsAboveTheLastAreRefusedWithTheOperationsWarning) {
  load(1023, 100);
  EXPECT_EQ(mManager->GetInitialSampleVolume(1023), 100);
  // 1024 is the first id past the end, and -1 becomes the largest unsigned value. Each operation
  // has to warn once under its own name.
  for (std::uint32_t bad : {1024u, static_cast<std::uint32_t>(-1)}) {
    mLog.clear();
    EXPECT_FALSE(mManager->LoadSample(bad, toWide(levelWave("x.wav", 100)), 50));
    mManager->PlaySample(bad);
    mManager->StopSample(bad);
    mManager->LoopSample(bad, 1.0f);
    EXPECT_FALSE(mManager->IsSamplePlaying(bad));
    EXPECT_EQ(mLog.count("Plumo::SoundManager::LoadSample: WARNING : Invalid sample ID."), 1);
    EXPECT_EQ(mLog.count(kPlayInvalid), 1);
    EXPECT_EQ(mLog.count("Plumo::SoundManager::StopSample: WARNING : Invalid sample ID."), 1);
    EXPECT_EQ(mLog.count("Plumo::SoundManager::LoopSample: WARNING : Invalid sample ID."), 1);
    EXPECT_EQ(mLog.count("Plumo::SoundManager::IsSamplePlaying: WARNING : Invalid sample ID."), 1);
  }
  mLog.clear();
  // Slot 5 is a valid id but empty, so it reads as volume 0 with the other warning.
  EXPECT_EQ(mManager->GetCurrentSampleVolume(5), 0);
  EXPECT_TRUE(
      mLog.has("Plumo::SoundManager::GetCurrentSampleVolume: WARNING : No sound instance "
               "for specified sample ID."));
}

TEST_F(Samples, LoadTriesTheOggNameThenTheWaveNameAndKeepsThePathAsGiven) {
  const std::string ogg = levelVorbis("voice.ogg", 4410);
  const std::string wav = levelWave("click.wav", 100);
  // Cuts off the four characters of the extension, so the manager has to find the file from the
  // bare name.
  const std::wstring oggBase = toWide(ogg.substr(0, ogg.size() - 4));
  const std::wstring wavBase = toWide(wav.substr(0, wav.size() - 4));
  EXPECT_TRUE(mManager->LoadSample(3, oggBase, 150));
  EXPECT_EQ(mManager->GetInitialSampleVolume(3), 100);  // clamped
  EXPECT_EQ(mManager->AutoLoadSample(oggBase, 50), 3);  // the same path is shared
  EXPECT_EQ(mManager->AutoLoadSample(wavBase, 50), 1023);
  EXPECT_EQ(mManager->LoadSample(wavBase, 50), 1023);
  EXPECT_EQ(mManager->AutoLoadSample(L"/no/such/file", 50), -1);
  // Slots 3 and 1023 are taken and the missing file took none, which leaves 1022 as the highest
  // free one.
  EXPECT_EQ(mManager->GetFreeSampleId(), 1022);
}

TEST_F(Samples, ThrottledPlaySoundsOncePerUpdate) {
  load(0, 44100);
  // Lifts the local volume to 100, so one voice gives the full expected peak.
  MusicSoundBase::SetLocalSound(100);
  // The u suffix matters: a plain int in this place is an explicit volume, as in PlaySample(0,
  // 30).
  mManager->PlaySample(0, 0u);
  mManager->PlaySample(0, 0u);
  EXPECT_NEAR(peak(), expectedPeak(100), 2);  // one voice
  mManager->Update();
  mManager->PlaySample(0, 0u);
  // Two voices add up to at most 2 * 16000 = 32000, which still fits 16 bits, so the sum is not
  // clipped. The tolerance doubles with the voices.
  EXPECT_NEAR(peak(), 2 * expectedPeak(100), 4);  // the second voice joins
}

TEST_F(Samples, FinishedSamplesAreFreedAtTheNextUpdateUnlessKeptOrPaused) {
  // The pull of 500 frames below outlasts the 100 of samples 0 and 1. Sample 1 is kept and sample
  // 2 is paused, so 0 alone is freed.
  load(0, 100);
  load(1, 100);
  load(2, 44100);
  mManager->KeepSample(1);
  mManager->PlaySample(0);
  mManager->PlaySample(1);
  mManager->PlaySample(2);
  mManager->PauseSample(2);
  pull(500);
  EXPECT_FALSE(mManager->IsSamplePlaying(0));
  mManager->Update();
  mLog.clear();
  mManager->PlaySample(0);
  EXPECT_TRUE(mLog.has(kPlayNoSound));
  EXPECT_EQ(mLog.count(kPlayNoSound), 1);
  mLog.clear();
  // Both volumes are read without a warning, which shows that the kept and the paused sample still
  // have their slots.
  EXPECT_EQ(mManager->GetInitialSampleVolume(1), 100);
  EXPECT_EQ(mManager->GetInitialSampleVolume(2), 100);
  EXPECT_TRUE(mLog.lines().empty());
  // Resumed and then silent, the paused one goes too.
  mManager->ResumeSample(2);
  mManager->StopSample(2);
  mManager->Update();
  EXPECT_EQ(mManager->GetFreeSampleId(), 1023);
  mManager->PlaySample(2);
  EXPECT_TRUE(mLog.has(kPlayNoSound));
}

TEST_F(Samples, DelayedAndChainedPlaysWaitTheirUpdates) {
  load(0, 44100);
  load(1, 44100);
  mManager->KeepSample(0);
  mManager->KeepSample(1);
  // A delay of 0 plays at the next update; a delay of 2 lets two updates pass and plays at the
  // third.
  mManager->PlaySampleDelayed(0, 0);
  mManager->PlaySampleDelayed(1, 2);
  mManager->Update();
  EXPECT_TRUE(mManager->IsSamplePlaying(0));
  EXPECT_FALSE(mManager->IsSamplePlaying(1));
  mManager->Update();
  EXPECT_FALSE(mManager->IsSamplePlaying(1));
  mManager->Update();
  EXPECT_TRUE(mManager->IsSamplePlaying(1));

  // Both countdowns end alike here. At the first update sample 2 is still sounding, so 1 waits;
  // the pull of 300 frames uses up its 200, and the next update starts 1.
  for (std::uint32_t countdown : {1u, 0u}) {
    // Silences sample 1 from the round before, or the check that it is not yet playing would fail.
    // Samples 0 and 1 are kept and outlive the stop, while sample 2 is loaded anew each round.
    mManager->StopAllSamples();
    load(2, 200);
    mManager->PlaySamplesChained(2, 1, countdown);
    EXPECT_TRUE(mManager->IsSamplePlaying(2));
    mManager->Update();
    EXPECT_FALSE(mManager->IsSamplePlaying(1)) << countdown;
    pull(300);
    mManager->Update();
    EXPECT_TRUE(mManager->IsSamplePlaying(1)) << countdown;
  }
}

TEST_F(Samples, LoopFadesInToTheLocalVolumeAndHolds) {
  // Long enough for the fade to stay within the first pass: the peaks take 256 + 10 * 64 + 64 =
  // 960 of the 2000 frames.
  load(0, 2000);
  mManager->LoopSample(0, 5.0f);
  EXPECT_EQ(peak(), 0);
  for (int level = 5; level <= 50; level += 5) {
    mManager->Update();
    EXPECT_NEAR(peak(64), expectedPeak(level), 2) << level;
  }
  mManager->Update();  // held at 50, the fade is over
  EXPECT_NEAR(peak(64), expectedPeak(50), 2);
  // Ended passes start again.
  pull(3000);
  mManager->Update();
  EXPECT_TRUE(mManager->IsSamplePlaying(0));
  EXPECT_NEAR(peak(64), expectedPeak(50), 2);
  mLog.clear();
  // The check for a running loop comes before the one for the speed, so even -1 passes in silence.
  mManager->LoopSample(0, -1.0f);  // already looping: nothing, no warning
  EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(Samples, FadeOutStepsDownAndDropsTheLoopAtTheSixthUpdate) {
  load(0, 44100);
  load(1, 44100);
  // Speed 0 skips the fade, so both loops are at the local volume of 50 at once.
  mManager->LoopSample(0, 0.0f);
  mManager->LoopSample(1, 0.0f);
  EXPECT_NEAR(peak(64), 2 * expectedPeak(50), 4);
  mLog.clear();
  mManager->FadeOutLoopingSample(5, 10.0f);
  mManager->FadeOutLoopingSample(0, -1.0f);
  EXPECT_TRUE(
      mLog.has("Plumo::SoundManager::FadeOutLoopingSample: WARNING : Trying to fade out a "
               "not looping sample."));
  EXPECT_TRUE(
      mLog.has("Plumo::SoundManager::FadeOutLoopingSample: WARNING : Fade out speed is < 0."));
  // Leaves loop 0 as the only thing heard, so the peaks below measure its fade alone.
  mManager->StopLoopingSample(1);
  // From 50 in steps of 10 the levels are 40, 30, 20, 10 and 0 over five updates; the sixth finds
  // the fade at its end and drops the loop.
  mManager->FadeOutLoopingSample(0, 10.0f);
  for (int level = 40; level >= 0; level -= 10) {
    mManager->Update();
    EXPECT_NEAR(peak(64), expectedPeak(level), 2) << level;
  }
  mManager->Update();
  // The entry is gone: stopping the loop no longer stops its last pass.
  mManager->StopLoopingSample(0);
  // Only 6 * 64 = 384 of the 44100 frames have been pulled, so the pass is still running, though
  // silent.
  EXPECT_TRUE(mManager->IsSamplePlaying(0));
}

TEST_F(Samples, CountedMuteKeepsLoopsSilentUntilTheLastUnmute) {
  load(0, 44100);
  mManager->LoopSample(0, 0.0f);
  mManager->MuteLoopingSamples(true);
  mManager->MuteLoopingSamples(true);
  EXPECT_EQ(peak(64), 0);
  // Two mutes less one leave a count of 1, so the loop is still silent.
  mManager->MuteLoopingSamples(false);
  mManager->Update();
  EXPECT_EQ(peak(64), 0);
  // A loop started while muted stays silent through its fade too.
  load(1, 44100);
  mManager->LoopSample(1, 10.0f);
  mManager->Update();
  EXPECT_EQ(peak(64), 0);
  mManager->MuteLoopingSamples(false);
  mManager->Update();  // the fading loop goes on from its level
  // The fade also moved during the muted update: 10 then and 20 now, on top of loop 0 at 50.
  EXPECT_NEAR(peak(64), expectedPeak(50) + expectedPeak(20), 4);
  mManager->MuteLoopingSamples(false);  // unmatched: the count stays at 0
  // Had the count gone down to -1, this mute would only bring it back to 0 and the loops would be
  // heard.
  mManager->MuteLoopingSamples(true);
  EXPECT_EQ(peak(64), 0);
}

TEST_F(Samples, VolumesByKindLeaveExplicitAndKeptSamplesAlone) {
  load(0, 44100);
  load(1, 44100);
  load(2, 44100);
  load(3, 44100);
  // Sets up four cases: 0 plays at an explicit volume, 1 as a voice, 2 plainly, and 3 is kept with
  // a volume of its own.
  mManager->PlaySample(0, 30);
  mManager->PlayVoiceSample(1);
  mManager->PlaySample(2);
  mManager->KeepSample(3);
  mManager->SetSampleVolume(3, 10);
  // The first value goes to ordinary samples and the second to voices, so 2 becomes 80 and 1
  // becomes 60.
  mManager->SetSampleVolumesByKind(80, 60);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(0), 30);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(1), 60);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(2), 80);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(3), 10);
  // 80 + 50 is held at 100, and the largest step down ends at 0.
  mManager->IncSampleVolume(2, 50);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(2), 100);
  mManager->IncSampleVolume(2, INT32_MIN);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(2), 0);
  // A second explicit play takes its own volume.
  mManager->PlaySample(0, 70);
  EXPECT_EQ(mManager->GetCurrentSampleVolume(0), 70);
}

TEST_F(Samples, ReleasingALoopingOrChainedSampleLeavesNothingBehind) {
  load(0, 200);
  load(1, 200);
  load(2, 200);
  mManager->LoopSample(0, 2.0f);
  // Sample 2 is to follow 1 after a countdown of 3. Releasing 1 must drop that entry too: the five
  // updates below outlast the countdown, and 2 still must not start.
  mManager->PlaySamplesChained(1, 2, 3);
  mManager->ReleaseSample(0);
  mManager->ReleaseSample(1);
  for (int i = 0; i < 5; ++i) {
    pull(300);
    mManager->Update();
  }
  EXPECT_FALSE(mManager->IsSamplePlaying(2));
  // Loading over a looping id drops its loop as well.
  load(0, 200);
  mManager->LoopSample(0, 0.0f);
  // Replaces the sample while its loop is on. The pull of 300 frames outlasts its 200, so a loop
  // entry left behind would start it again at the update.
  load(0, 200);
  pull(300);
  mManager->Update();
  EXPECT_FALSE(mManager->IsSamplePlaying(0));
  // Slot 1 has been empty since its release above.
  mManager->LoopSample(1, 0.0f);  // a free slot warns
  EXPECT_TRUE(mLog.has(
      "Plumo::SoundManager::LoopSample: WARNING : No sound instance for specified sample ID."));
}

}  // namespace

/*
 * Drives TAudio against an application whose sound and music managers record the calls made on
 * them. A test fills the sound, music or voice table, asks TAudio to load or play by id, then
 * reads the call log to see which file went into which sample slot. Sound is mixed as well, so
 * pull() can show whether anything is heard. Volumes and the instance registry are global state,
 * so SetUp puts them in a known condition before TAudio is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameApp.h"
#include "game/shell/TAudio.h"
#include "tests/support/game/AudioTestSupport.h"

namespace {

using audiotest::kTone;
using audiotest::wide;

// The game application with recording managers, its tables filled by each test.
class AudioTables : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Plumo::TInstances::ResetForTests();
    mApp = std::make_unique<Plumo::GameApp>();
    auto sounds = std::make_unique<audiotest::RecordingSoundManager>(mCalls);
    mSounds = sounds.get();
    mApp->mSoundManager = std::move(sounds);
    mApp->mMusicManager = std::make_unique<audiotest::RecordingMusicManager>(mCalls);
    // Distinct levels, so that a volume read back tells which setting it came from: 50 is the
    // local sound, 80 the voice.
    Plumo::MusicSoundBase::SetGlobalSoundVolume(100);
    Plumo::MusicSoundBase::SetLocalSound(50);
    Plumo::MusicSoundBase::SetVoiceVolume(80);
    mAudio = std::make_unique<TAudio>(mApp.get());
  }
  void TearDown() override {
    // TAudio was given a pointer to the application, so it goes first.
    mAudio.reset();
    mApp.reset();
    KMiscTools::stopMusic();
    Plumo::TInstances::ResetForTests();
    SoundTest::TearDown();
  }

  // Writes 4410 samples of constant level 16000, a tenth of a second at 44100 Hz, and returns the
  // path of the file.
  std::string wave(const std::string& name) const {
    return write(name, soundtest::waveFile(1, 16, 44100,
                                           soundtest::pcmBytes(std::vector<std::int16_t>(
                                               static_cast<std::size_t>(4410), 16000))));
  }
  // Returns the entry inside the list, not the local copy, so a caller can still set its sample
  // id.
  SoundEntry& addSound(std::int32_t soundId, const std::wstring& file) {
    SoundEntry entry(soundId);
    entry.mFile = file;
    mApp->GetSoundList().push_back(entry);
    return mApp->GetSoundList().back();
  }
  std::vector<double> loadedIds() const {
    std::vector<double> ids;
    for (const auto& call : mCalls.named("LoadSample")) ids.push_back(call.number(0));
    return ids;
  }

  testsupport::TempDataHome mHome;
  // Declared before the application, so it outlives the managers that write to it.
  testsupport::CallLog mCalls;
  std::unique_ptr<Plumo::GameApp> mApp;
  // Owned by the application, and dangling once TearDown has reset mApp.
  audiotest::RecordingSoundManager* mSounds = nullptr;
  std::unique_ptr<TAudio> mAudio;
};

TEST_F(AudioTables, EveryPlayLoadsTheSoundIntoASlotOfItsOwn) {
  addSound(5, wide(wave("click.wav")));
  mAudio->PlaySample(5, true);
  mAudio->PlaySample(5, true);
  const std::vector<double> ids = loadedIds();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  const auto plays = mCalls.named("PlaySampleGap");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].number(0), ids[0]);
  EXPECT_EQ(plays[1].number(0), ids[1]);
  // The entry remembers the latest slot alone; the first sample plays on without being named in
  // the table.
  EXPECT_EQ(mApp->GetSoundList()[0].mSampleId, ids[1]);
  EXPECT_TRUE(mSounds->IsSamplePlaying(static_cast<std::uint32_t>(ids[0])));
  EXPECT_TRUE(mSounds->IsSamplePlaying(static_cast<std::uint32_t>(ids[1])));
}

TEST_F(AudioTables, TheFirstEntryOfASoundIdIsUsed) {
  addSound(2, wide(wave("first.wav")));
  addSound(2, wide(wave("second.wav")));
  mAudio->PlaySample(2, true);
  ASSERT_EQ(mCalls.named("LoadSample").size(), 1u);
  EXPECT_NE(mCalls.last("LoadSample").texts[0].find("first.wav"), std::string::npos);
  // The duplicate entry got no slot, so the search stopped at the first match.
  EXPECT_EQ(mApp->GetSoundList()[1].mSampleId, -1);
}

TEST_F(AudioTables, WhatCannotLoadPlaysNothingAndIsTriedAgain) {
  const struct {
    const char* name;
    std::wstring file;
    bool noFreeSlot;
    bool listed;
  } cases[] = {
      {"no entry", L"", false, false},
      {"empty file", L"", false, true},
      {"missing file", wide(mFolder.path() + "/missing"), false, true},
      {"all slots taken", wide(wave("busy.wav")), true, true},
  };
  for (const auto& c : cases) {
    mApp->GetSoundList().clear();
    mCalls.clear();
    // 12 is planted as a slot from an earlier load, so the -1 expected below proves that a failed
    // load overwrites it.
    if (c.listed) addSound(7, c.file).mSampleId = 12;
    mSounds->mNoFreeSlot = c.noFreeSlot;
    mAudio->PlaySample(7, true);
    // A failed load does not stop the play call: it reaches the manager with -1 as its sample.
    EXPECT_EQ(mCalls.last("PlaySampleGap").number(0), -1) << c.name;
    EXPECT_EQ(mAudio->LoadSoundSample(7, -1, -1), -1) << c.name;
    if (c.listed) {
      EXPECT_EQ(mApp->GetSoundList()[0].mSampleId, -1) << c.name;
    }
  }
  // A slot is free again: the next play loads.
  mSounds->mNoFreeSlot = false;
  // The list still holds busy.wav, because a round clears it at its start and not at its end.
  mAudio->PlaySample(7, true);
  EXPECT_GE(mCalls.last("PlaySampleGap").number(0), 0);
}

TEST_F(AudioTables, ClientVoicesComeFromTheirTypeAndPhraseKind) {
  addSound(3, wide(wave("table.wav")));
  wave("voices/girl/hello.wav");
  std::vector<ClientVoiceEntry>& voices = mApp->GetClientVoiceTable();
  voices.resize(14);
  voices[2].mEntry.mFile = wide(mFolder.path() + "/voices/girl/");
  voices[2].mPhrases[4] = {"hello"};

  // With 14 voice types, 14 is just past the end and -2 is below the range. Type 2 has phrases for
  // kind 4 alone, and type 5 has none. Sound 3 has a file in the sound table, so a rejected voice
  // also shows that there is no fallback to it.
  const struct {
    int type;
    int kind;
    bool loads;
  } cases[] = {{14, 0, false}, {-2, 0, false}, {2, 7, false}, {2, -3, false},
               {2, 0, false},  {5, 4, false},  {2, 4, true}};
  for (const auto& c : cases) {
    mCalls.clear();
    const std::int32_t id = mAudio->LoadSoundSample(3, c.type, c.kind);
    EXPECT_EQ(id >= 0, c.loads) << c.type << "," << c.kind;
    if (!c.loads) {
      // A rejected voice must be turned down before a slot is asked for.
      EXPECT_EQ(mCalls.count("GetFreeSampleId"), 0) << c.type << "," << c.kind;
    }
  }
  EXPECT_NE(mCalls.last("LoadSample").texts[0].find("voices/girl/hello"), std::string::npos);
  EXPECT_EQ(voices[2].mEntry.mSampleId, mCalls.last("LoadSample").number(0));
  // LoadSoundSample loads and returns the slot; playing is left to the caller.
  EXPECT_EQ(mCalls.count("PlaySampleGap") + mCalls.count("PlayVoiceSample"), 0);

  // Type -1 takes the table sound whatever the kind.
  const std::int32_t table = mAudio->LoadSoundSample(3, -1, 3);
  EXPECT_GE(table, 0);
  EXPECT_NE(mCalls.last("LoadSample").texts[0].find("table.wav"), std::string::npos);
}

TEST_F(AudioTables, TableSoundsAndVoicesPlayAtTheirVolumes) {
  addSound(1, wide(wave("effect.wav")));
  mAudio->PlaySample(1, true);
  const auto effect = static_cast<std::uint32_t>(mApp->GetSoundList()[0].mSampleId);
  EXPECT_EQ(mSounds->GetCurrentSampleVolume(effect), 50);
  const std::vector<std::int16_t> heard = pull(441);
  EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);

  // The same table sound now goes through PlaySampleEx, so the volume of 80 follows from the way
  // it is played and not from where it was loaded.
  const std::int32_t voice = mAudio->LoadSoundSample(1, -1, -1);
  ASSERT_GE(voice, 0);
  mAudio->PlaySampleEx(voice, false);
  EXPECT_EQ(mCalls.last("PlayVoiceSample").number(0), voice);
  EXPECT_EQ(mSounds->GetCurrentSampleVolume(static_cast<std::uint32_t>(voice)), 80);
}

TEST_F(AudioTables, MusicIsFoundByItsId) {
  mApp->GetMusicList().push_back({kTone, 9});
  mAudio->PlayMusic(8);
  // Both ids get the same 60 updates, so the silence for the unknown id 8 is not just music that
  // had no time to start.
  for (int n = 0; n < 60; ++n) mApp->GetMusicManager()->Update();
  const std::vector<std::int16_t> silence = pull(4410);
  EXPECT_EQ(*std::max_element(silence.begin(), silence.end()), 0);

  mAudio->PlayMusic(9);
  for (int n = 0; n < 60; ++n) mApp->GetMusicManager()->Update();
  EXPECT_EQ(mAudio->GetMusicVolume(), 25);
  pull(2205);
  const std::vector<std::int16_t> music = pull(4410);
  EXPECT_GT(*std::max_element(music.begin(), music.end()), 1000);
}

}  // namespace

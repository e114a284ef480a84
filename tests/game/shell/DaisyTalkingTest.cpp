/*
 * Checks how DaisyTalkingSystem picks a spoken line, when it refuses to speak and what it hands to
 * the sound manager. A test registers voice files by event key, calls a Play operation and reads
 * the recorded load and play calls. Whether a line is playing and which volume applies are both
 * taken over in Update, so the tests steer the manager's playing state and then update. The task
 * line has a cooldown of its own, counted in updates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/xml/XMLParser.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/AudioTestSupport.h"

namespace {

using Plumo::DaisyTalkingSystem;

class Daisy : public audiotest::AudioTest {
 protected:
  // The advisor reads its voices relative to the working folder: an empty one has none.
  void SetUp() override {
    AudioTest::SetUp();
    // The working folder belongs to the whole process, so the old one is kept for TearDown to
    // restore.
    mPrevious = std::filesystem::current_path();
    std::filesystem::current_path(mEmpty.path());
    // Built after the change of folder, since the constructor already looks for the voice file.
    mDaisy = std::make_unique<DaisyTalkingSystem>();
  }
  void TearDown() override {
    mDaisy.reset();
    // Restored while mEmpty still exists, so the folder is no longer the current one when it is
    // deleted.
    std::filesystem::current_path(mPrevious);
    AudioTest::TearDown();
  }

  void read(const std::string& xml) {
    Plumo::XMLParser reader;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(reader.OpenData(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(),
                                L"DaisyTalking.xml"));
    mDaisy->LoadVoices(reader);
  }
  // Every event gets a short voice file of its own.
  void registerAll() {
    for (int id = 0; id < DaisyTalkingSystem::kEventCount; ++id)
      mDaisy->RegisterVoice(DaisyTalkingSystem::EventKey(id),
                            audiotest::wide(levelWave("voice" + std::to_string(id) + ".wav", 441)));
  }
  // The paths the advisor asked the sound manager to load, in order.
  std::vector<std::string> loads() const {
    std::vector<std::string> paths;
    // A call without a text still adds an empty path, so the size of the result equals the number
    // of load requests.
    for (const auto& call : mCalls.named("AutoLoadSample"))
      paths.push_back(call.texts.empty() ? std::string() : call.texts[0]);
    return paths;
  }
  // The line ends before the next call.
  void finishLine() {
    // Changing the manager's state is not enough: the advisor notices the end of a line at its
    // next Update.
    mSounds->SetPlaying(false);
    mDaisy->Update();
  }

  testsupport::TempFolder mEmpty;
  std::filesystem::path mPrevious;
  std::unique_ptr<DaisyTalkingSystem> mDaisy;
};

TEST_F(Daisy, RegistersItselfAndStartsQuietAndReady) {
  EXPECT_EQ(Plumo::TInstances::Instance().Daisy, mDaisy.get());
  EXPECT_TRUE(mDaisy->IsEnabled());
  EXPECT_FALSE(mDaisy->IsTalking());
  EXPECT_TRUE(mDaisy->IsTaskLineReady());
  EXPECT_EQ(mDaisy->CurrentSample(), -1);
  // TearDown resets the pointer again, which does nothing on an empty one.
  mDaisy.reset();
  EXPECT_EQ(Plumo::TInstances::Instance().Daisy, nullptr);
}

TEST_F(Daisy, VariantsAreSaidOnceEachBeforeTheCycleStartsAgain) {
  registerAll();
  mDaisy->PlayNewMember();
  finishLine();
  mDaisy->PlayNewMember();
  finishLine();
  EXPECT_EQ(mDaisy->Played(0), 1);
  EXPECT_EQ(mDaisy->Played(1), 1);
  const std::vector<std::string> firstCycle = loads();
  ASSERT_EQ(firstCycle.size(), 2u);
  EXPECT_NE(firstCycle[0], firstCycle[1]);

  mDaisy->PlayNewMember();
  // Events 0 and 1 are the two variants of this line. Once both are marked, the third call clears
  // the marks and sets one again, so the sum drops from 2 to 1.
  EXPECT_EQ(mDaisy->Played(0) + mDaisy->Played(1), 1);
  EXPECT_EQ(loads().size(), 3u);
}

TEST_F(Daisy, LinesPlayAtTheVoiceVolumeTakenAtEachUpdate) {
  registerAll();
  mDaisy->PlayLevelGoals();
  EXPECT_EQ(mCalls.last("PlaySampleAt").number(1), 50);
  EXPECT_NE(mDaisy->CurrentSample(), -1);
  EXPECT_EQ(mCalls.last("PlaySampleAt").number(0), mDaisy->CurrentSample());
  // Set before finishLine, whose Update takes the new volume over; the next line then plays at 70
  // instead of 50.
  mApp->mVoiceVolume = 70;
  finishLine();
  mDaisy->PlayLevelGoals();
  EXPECT_EQ(mCalls.last("PlaySampleAt").number(1), 70);
}

TEST_F(Daisy, WhileTalkingEverySayOperationIsSilent) {
  registerAll();
  mDaisy->PlayNewMember();
  EXPECT_FALSE(mDaisy->IsTalking());  // not before the next update
  mSounds->SetPlaying(true);
  mDaisy->Update();
  ASSERT_TRUE(mDaisy->IsTalking());
  std::vector<int> played;
  // Snapshot of all the marks, because a refused line must not use up a variant either.
  for (int id = 0; id < DaisyTalkingSystem::kEventCount; ++id) played.push_back(mDaisy->Played(id));
  const std::size_t loadsBefore = loads().size();
  const bool readyBefore = mDaisy->IsTaskLineReady();

  mDaisy->PlayNewMember();
  mDaisy->PlayLevelGoals();
  mDaisy->PlayLevelCompleteGold();
  mDaisy->PlayLevelCompleteSilver();
  mDaisy->PlayLevelCompleteBronze();
  mDaisy->PlayMapNewStage();
  mDaisy->PlayMapNewBonus();
  mDaisy->PlayBuyDevice();
  mDaisy->PlayPlayButton();
  mDaisy->PlayGameplayStart();
  mDaisy->PlayTaskComplete();

  EXPECT_EQ(loads().size(), loadsBefore);
  for (int id = 0; id < DaisyTalkingSystem::kEventCount; ++id)
    EXPECT_EQ(mDaisy->Played(id), played[static_cast<std::size_t>(id)]) << id;
  // A task line asked for while another line plays still restarts the cooldown.
  EXPECT_EQ(readyBefore, true);
  EXPECT_FALSE(mDaisy->IsTaskLineReady());
}

TEST_F(Daisy, TheTaskCompleteLineWaitsAThousandUpdates) {
  registerAll();
  mDaisy->PlayTaskComplete();
  EXPECT_FALSE(mDaisy->IsTaskLineReady());
  mSounds->SetPlaying(false);
  // Runs 999 of the 1000 updates, so the next request comes one update too early.
  for (int i = 0; i < DaisyTalkingSystem::kTaskLineCooldown - 1; ++i) mDaisy->Update();
  // This refused request must not restart the cooldown, or the single update below would not make
  // the line ready. A request made while another line is playing does restart it.
  mDaisy->PlayTaskComplete();
  EXPECT_EQ(loads().size(), 1u);
  mDaisy->Update();
  EXPECT_TRUE(mDaisy->IsTaskLineReady());
  mDaisy->PlayTaskComplete();
  EXPECT_EQ(loads().size(), 2u);
}

TEST_F(Daisy, TheNewStageEventsAreNeverSaid) {
  registerAll();
  // at() throws if an event has no path, so a missing registration cannot pass for a line that was
  // not said.
  const std::set<std::string> stageVoices = {audiotest::narrow(mDaisy->VoicePaths().at(2)),
                                             audiotest::narrow(mDaisy->VoicePaths().at(3))};
  for (int round = 0; round < 4; ++round) {
    for (auto say :
         {&DaisyTalkingSystem::PlayNewMember, &DaisyTalkingSystem::PlayLevelGoals,
          &DaisyTalkingSystem::PlayLevelCompleteGold, &DaisyTalkingSystem::PlayLevelCompleteSilver,
          &DaisyTalkingSystem::PlayLevelCompleteBronze, &DaisyTalkingSystem::PlayMapNewStage,
          &DaisyTalkingSystem::PlayMapNewBonus, &DaisyTalkingSystem::PlayBuyDevice,
          &DaisyTalkingSystem::PlayPlayButton, &DaisyTalkingSystem::PlayGameplayStart}) {
      (mDaisy.get()->*say)();
      finishLine();
    }
  }
  // Ten operations in four rounds give 40 loads, so PlayMapNewStage speaks too, but with other
  // variants than events 2 and 3.
  EXPECT_EQ(loads().size(), 40u);
  for (const std::string& path : loads()) EXPECT_EQ(stageVoices.count(path), 0u) << path;
  EXPECT_EQ(mDaisy->Played(2), 0);
  EXPECT_EQ(mDaisy->Played(3), 0);
}

TEST_F(Daisy, VoiceEntriesAreTagsHoldingSoundAnywhere) {
  // The tag name must contain Sound, at whatever depth, so Other is skipped. Event names match by
  // case, so the lower-case one leaves event 1 out, and an unknown name is dropped. A missing path
  // is stored as an empty string for event 11, and the later entry for event 0 replaces a with f.
  read(
      "<Root><Group><xSound_1y name=\"NEW_MEMBER_FIRST\" path=\"a\"/></Group>"
      "<Other name=\"NEW_MEMBER_SECOND\" path=\"b\"/>"
      "<Sound_2 name=\"new_member_second\" path=\"c\"/>"
      "<Sound_3 name=\"NO_SUCH_EVENT\" path=\"d\"/>"
      "<Sound_4 name=\"LEVEL_GOALS_FIRST\"/>"
      "<Deep><Sound_5 name=\"BUY_DEVICE_THIRD\" path=\"e\">text</Sound_5></Deep>"
      "<Sound_6 name=\"NEW_MEMBER_FIRST\" path=\"f\"/></Root>");
  const std::map<std::int32_t, std::wstring> expected = {{0, L"f"}, {11, L""}, {24, L"e"}};
  EXPECT_EQ(mDaisy->VoicePaths(), expected);
}

TEST_F(Daisy, WithoutTheFileEventsAreMarkedAndNothingPlays) {
  // The tests run where no data folder lies beside them.
  EXPECT_TRUE(mDaisy->VoicePaths().empty());
  mDaisy->PlayMapNewBonus();
  // The bonus line has three variants, 19 to 21, and one is marked even though there was no voice
  // to play.
  EXPECT_EQ(mDaisy->Played(19) + mDaisy->Played(20) + mDaisy->Played(21), 1);
  EXPECT_EQ(mDaisy->CurrentSample(), -1);
  // The play call is still made, with -1 as the sample.
  EXPECT_EQ(mCalls.last("PlaySampleAt").number(0), -1);
  mDaisy->Update();
  EXPECT_FALSE(mDaisy->IsTalking());
}

TEST_F(Daisy, ALineIsHeardThroughTheMixer) {
  registerAll();
  mApp->mVoiceVolume = 100;
  // Without this update the line would play at the volume taken earlier, not at 100.
  mDaisy->Update();
  mDaisy->PlayPlayButton();
  std::vector<std::int16_t> out = pull(256);
  int loudest = 0;
  // Widened to int first, so that the absolute value of -32768 fits.
  for (std::int16_t v : out) loudest = std::max(loudest, std::abs(int{v}));
  EXPECT_GT(loudest, 8000);
}

}  // namespace

// What the result screen makes heard: its sounds by name through the game's sound table, the
// music fading out under the opening page, and the advisor's goals and trophy comments.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "game/data/Levels_Manager.h"
#include "game/results/Statistic.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundEntry.h"
#include "game/shell/SoundIds.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "tests/game/results/StageFixture.h"

namespace {

using Plumo::GameMode;
using Plumo::Statistic;
using Names = std::vector<std::string>;

// Remembers which file went into which slot and lists the files played at the table's gap;
// nothing is really loaded.
class SoundNames : public Plumo::SoundManager {
 public:
  using SoundManager::LoadSample;
  // The wide path is copied character by character into a narrow string, which keeps plain ASCII
  // names such as the sound keys intact. Returning true reports the slot as loaded.
  bool LoadSample(std::uint32_t id, const std::wstring& path, std::int32_t) override {
    mSlots[id] = std::string(path.begin(), path.end());
    return true;
  }
  using SoundManager::PlaySample;
  // Playing a slot that was never loaded adds an empty name, because operator[] creates the entry.
  // An unexpected sound therefore still lengthens the list and breaks the exact comparisons below.
  void PlaySample(std::uint32_t id, std::uint32_t) override { played.push_back(mSlots[id]); }

  Names played;

 private:
  std::map<std::uint32_t, std::string> mSlots;
};

class MusicFades : public Plumo::MusicManager {
 public:
  void FadeOutAllStreams(std::int32_t, double) override { ++fades; }
  int fades = 0;
};

// The game application, whose sound table names each sound by its key.
class StatisticSoundTest : public resulttest::OnStage<Plumo::GameApp> {
 protected:
  // The raw pointers are taken before ownership moves into mApp, and both recorders are in place
  // before TAudio is built on it. Each table entry's file is its own key, so a recorded name can
  // be compared with the key directly.
  StatisticSoundTest() {
    auto sounds = std::make_unique<SoundNames>();
    mSounds = sounds.get();
    mApp.mSoundManager = std::move(sounds);
    auto music = std::make_unique<MusicFades>();
    mMusic = music.get();
    mApp.mMusicManager = std::move(music);
    // Only the first element spells out std::pair; the braced ones take their type from it.
    for (const auto& [id, name] : {std::pair{SoundIds::Stat_Score, L"Stat_Score"},
                                   {SoundIds::Level_complete, L"Level_complete"},
                                   {SoundIds::Button_Click, L"Button_Click"}}) {
      SoundEntry entry(id);
      entry.mFile = name;
      mApp.GetSoundList().push_back(entry);
    }
    mAudio = std::make_unique<TAudio>(&mApp);
    mAdvisor = std::make_unique<Plumo::DaisyTalkingSystem>();
  }
  // Screens close while the advisor and audio still exist, and both of those go before the base
  // class destroys the application that TAudio was given.
  ~StatisticSoundTest() override {
    CloseAll();
    mAdvisor.reset();
    mAudio.reset();
    Plumo::TInstances::ResetForTests();
  }

  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& played : mSounds->played) n += played == name ? 1 : 0;
    return n;
  }
  // Lines said among the advisor's events first..last.
  int Said(std::int32_t first, std::int32_t last) const {
    // The range includes both ends and sums play counts, so a result of 1 means one line was said,
    // whichever event it belonged to.
    int n = 0;
    for (std::int32_t id = first; id <= last; ++id) n += mAdvisor->Played(id);
    return n;
  }
  // The four event ranges do not overlap: 4 to 6, 7 to 8, 9 to 10 and 11 to 12. One spoken line
  // therefore counts for one group, and Trophies() covers 4 to 10.
  int Goals() const { return Said(11, 12); }
  int Gold() const { return Said(4, 6); }
  int Silver() const { return Said(7, 8); }
  int Bronze() const { return Said(9, 10); }
  int Trophies() const { return Gold() + Silver() + Bronze(); }

  // Both pointers are non-owning and stay valid only while mApp keeps these managers.
  SoundNames* mSounds = nullptr;
  MusicFades* mMusic = nullptr;
  std::unique_ptr<TAudio> mAudio;
  std::unique_ptr<Plumo::DaisyTalkingSystem> mAdvisor;
};

TEST_F(StatisticSoundTest, ShowingTheScreenSoundsByLetterAndMode) {
  struct Case {
    char letter;
    GameMode mode;
    Names sounds;
    int musicFades;
  };
  const Case cases[] = {
      {'i', GameMode::Classic, {}, 1},
      {'i', GameMode::Survival, {}, 1},
      {'G', GameMode::Classic, {"Level_complete"}, 0},
      {'S', GameMode::Classic, {"Level_complete"}, 0},
      {'N', GameMode::Classic, {"Level_complete"}, 0},
      {'G', GameMode::Survival, {}, 0},
      {'U', GameMode::Survival, {}, 0},
      {'U', GameMode::Relax, {}, 0},
      {'l', GameMode::Classic, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " mode " + std::to_string(int(c.mode)));
    // The mode lives in a singleton, so it is set for every case before the screen is shown;
    // otherwise the previous case's mode would carry over.
    Plumo::Levels_Manager::Instance().SetMode(c.mode);
    mSounds->played.clear();
    mMusic->fades = 0;
    Show(c.letter);
    // The whole list is compared, so an empty expectation means silence and an extra sound fails
    // too.
    EXPECT_EQ(mSounds->played, c.sounds);
    EXPECT_EQ(mMusic->fades, c.musicFades);
    CloseAll();
  }
}

TEST_F(StatisticSoundTest, EachFinishedItemTicksOnceAndTheTrophyIsCommentedOnceByLetter) {
  struct Case {
    char letter;
    int gold, silver, bronze;
  };
  for (const Case& c : {Case{'G', 1, 0, 0}, Case{'S', 0, 1, 0}, Case{'N', 0, 0, 1}}) {
    SCOPED_TRACE(c.letter);
    // A fresh advisor starts the play counts again, so a comment made for the previous letter
    // cannot satisfy this one.
    mAdvisor = std::make_unique<Plumo::DaisyTalkingSystem>();
    mGame->stars = 2;
    Statistic& s = Show(c.letter);
    // Drops the sound made on showing, leaving the ticks alone to be counted.
    mSounds->played.clear();
    Run(30);
    EXPECT_EQ(Trophies(), 0);
    EXPECT_EQ(Count("Stat_Score"), 0);
    Run(2000);
    EXPECT_EQ(Count("Stat_Score"), static_cast<int>(s.mElements.size()));
    // Together with the count above, this shows that nothing but ticks was played.
    EXPECT_EQ(mSounds->played.size(), s.mElements.size());
    EXPECT_EQ(Gold(), c.gold);
    EXPECT_EQ(Silver(), c.silver);
    EXPECT_EQ(Bronze(), c.bronze);
    EXPECT_EQ(Goals(), 0);
    CloseAll();
  }
}

TEST_F(StatisticSoundTest, SkippedItemsStaySilentButTheTrophyIsStillCommented) {
  Statistic& s = Show('G');
  mSounds->played.clear();
  // The click comes before any time has run, so no item has had a chance to tick.
  s.MouseDown(5, 5, 1);
  Run(2000);
  EXPECT_EQ(Count("Stat_Score"), 0);
  EXPECT_EQ(Gold(), 1);

  CloseAll();
  Statistic& returned = Show('S');
  mSounds->played.clear();
  Run(200);
  // Some items may already have ticked by now; the count is a baseline that must not grow after
  // the skip.
  const int ticked = Count("Stat_Score");
  returned.KeyDown(7);  // the first Return only skips
  Run(2000);
  EXPECT_EQ(Count("Stat_Score"), ticked);
  EXPECT_FALSE(returned.mClosing);
}

TEST_F(StatisticSoundTest, TheGoalsAreCommentedOnceWhenTheOpeningSlideEnds) {
  Statistic& s = Show('i');
  s.Update();
  EXPECT_EQ(Goals(), 0);
  Run(1000);
  EXPECT_TRUE(s.mGoalsShown);
  EXPECT_EQ(Goals(), 1);
  EXPECT_EQ(Trophies(), 0);
  // The list was not cleared after Show, so this covers the moment of showing as well.
  EXPECT_TRUE(mSounds->played.empty());
}

TEST_F(StatisticSoundTest, SmallPanelsSayNothing) {
  for (const auto& [letter, mode] :
       {std::pair{'U', GameMode::Survival}, {'U', GameMode::Relax}, {'l', GameMode::Classic}}) {
    SCOPED_TRACE(letter);
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Show(letter);
    Run(2000);
    EXPECT_EQ(Trophies() + Goals(), 0);
    EXPECT_EQ(Count("Stat_Score"), 0);
    CloseAll();
  }
}

TEST_F(StatisticSoundTest, EveryButtonPressClicks) {
  Statistic& s = Show('G');
  Run(300);
  // Removes the sounds of showing and counting up, so that the list compared below holds the three
  // presses alone.
  mSounds->played.clear();
  s.ButtonDepress(Statistic::kOkId);
  s.ButtonDepress(Statistic::kReplayId);
  s.ButtonDepress(2);
  EXPECT_EQ(mSounds->played, Names(3, "Button_Click"));
}

}  // namespace

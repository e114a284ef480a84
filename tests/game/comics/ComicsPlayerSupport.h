// The comics player's fixture: a headless application whose sound manager records what the
// comics asks of it, a real TAudio and music manager, the Stage with an actor below the comics
// (so that a second close would show), fonts of fixed widths, and a comic without a script whose
// scenes each test builds by hand. Frames run as the loop runs them: the updates, then UpdateF
// with dt, then a draw on the recording context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/sound/MusicSoundBase.h"
#include "game/comics/Comics.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/StageListener.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/RecordingPlumoGraphics.h"
#include "tests/support/comics/RecordingComicsAssets.h"
#include "tests/support/game/AudioTestSupport.h"

namespace comicstest {

// Also records the stops, pauses, resumes and volume changes.
class PlayerSounds : public audiotest::RecordingSoundManager {
 public:
  explicit PlayerSounds(testsupport::CallLog& log) : RecordingSoundManager(log), mPlayerLog(log) {}
  void StopSample(std::uint32_t id) override {
    note("StopSample", id);
    SoundManager::StopSample(id);
  }
  void StopAllSamples() override {
    mPlayerLog.add(testsupport::makeCall("StopAllSamples"));
    SoundManager::StopAllSamples();
  }
  using SoundManager::PauseSample;
  void PauseSample(std::uint32_t id) override {
    note("PauseSample", id);
    SoundManager::PauseSample(id);
  }
  void ResumeSample(std::uint32_t id) override {
    note("ResumeSample", id);
    SoundManager::ResumeSample(id);
  }
  void SetSampleVolume(std::uint32_t id, std::int32_t volume) override {
    mPlayerLog.add(testsupport::makeCall("SetSampleVolume", std::int32_t(id), volume));
    SoundManager::SetSampleVolume(id, volume);
  }

 private:
  void note(const char* name, std::uint32_t id) {
    mPlayerLog.add(testsupport::makeCall(name, std::int32_t(id)));
  }
  testsupport::CallLog& mPlayerLog;
};

struct CloseLog : GameTheater::StageListener {
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    closed.push_back(name);
    results.push_back(result);
  }
  std::vector<std::wstring> closed;
  std::vector<std::int32_t> results;
};

class ComicsPlayerTest : public soundtest::SoundTest {
 protected:
  static constexpr std::int32_t kBackgroundWidth = 1024;
  static constexpr std::int32_t kBackgroundHeight = 768;

  void SetUp() override {
    SoundTest::SetUp();
    mPrevious = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.path());
    Plumo::TInstances::ResetForTests();
    mApp = std::make_unique<audiotest::AudioApp>();
    auto sounds = std::make_unique<PlayerSounds>(mCalls);
    mSounds = sounds.get();
    mApp->mSoundManager = std::move(sounds);
    mApp->mMusicManager = std::make_unique<audiotest::RecordingMusicManager>(mCalls);
    Plumo::MusicSoundBase::SetGlobalMusicVolume(Plumo::MusicSoundBase::kInitialMusicVolume);
    mAudio = std::make_unique<TAudio>(mApp.get());
    mSilver = std::make_unique<controltest::TestFont>(10);
    mArial = std::make_unique<controltest::TestFont>(6);
    FONT_SILVER = mSilver.get();
    FONT_ARIAL_12 = mArial.get();
    assets.pictures[L"data/comics/paddleimage"] = {1024, 60};
    assets.pictures[L"data/comics/avatars/daisy"] = {92, 150};
    assets.pictures[L"bg"] = {kBackgroundWidth, kBackgroundHeight};
    assets.pictures[L"pic"] = {40, 20};
    assets.texts[L"IDS_COMICS_CLICK_TO_CONTINUE"] = L"Click";
    GameTheater::Stage& stage = GameTheater::Stage::Instance();
    stage.PendingOperation = GameTheater::Stage::kNothing;
    stage.SetGameManager(nullptr);
    stage.ShowActor(L"Below", nullptr, &mStageLog, false, GameTheater::Stage::kNoTransition);
    comics = std::make_unique<Plumo::Comics>(9, assets);
    stage.ShowActor(L"Comics", nullptr, &mStageLog, false, GameTheater::Stage::kNoTransition);
    mCalls.clear();
  }
  void TearDown() override {
    GameTheater::Stage::Instance().CloseAllActors();
    comics.reset();
    mAudio.reset();
    FONT_SILVER = nullptr;
    FONT_ARIAL_12 = nullptr;
    mApp.reset();
    KMiscTools::stopMusic();
    Plumo::TInstances::ResetForTests();
    std::filesystem::current_path(mPrevious);
    SoundTest::TearDown();
  }

  // A scene appended to the comic, with the test background.
  Plumo::ComicsScene& addScene(float end, std::int32_t fadeSpeed = 1) {
    Plumo::ComicsScene scene;
    scene.mBackground = assets.GetImage(L"bg");
    scene.mEndTime = end;
    scene.mFadeSpeed = fadeSpeed;
    comics->mScenes.push_back(std::move(scene));
    comics->mSceneCount = static_cast<std::int32_t>(comics->mScenes.size());
    return comics->mScenes.back();
  }
  Plumo::ComicsObject picture(float x, float y, float start = 0.0f) {
    Plumo::ComicsObject o;
    o.mImage = assets.GetImage(L"pic");
    o.mX = x;
    o.mY = y;
    o.mStartTime = start;
    return o;
  }
  Plumo::ComicsText caption(std::size_t length, float speed, float start = 0.0f) {
    Plumo::ComicsText t;
    t.mText = std::wstring(length, L'a');
    t.mSpeed = speed;
    t.mStartTime = start;
    t.mAvatar = 4;
    return t;
  }
  Plumo::ComicsScene& scene() { return comics->mScenes[std::size_t(comics->mCurrentScene)]; }

  // One frame: the updates, the frame step, the drawing.
  void frame(int updates = 1, float dt = 1.0f) {
    for (int i = 0; i < updates; ++i) comics->Update();
    comics->UpdateF(dt);
    g.mCalls.clear();
    comics->Draw(&g);
  }
  void frames(int n, int updates = 1, float dt = 1.0f) {
    for (int i = 0; i < n; ++i) frame(updates, dt);
  }
  // Frames until the predicate holds; the count of frames run, or -1 past the limit.
  template <class Predicate>
  int framesUntil(Predicate done, int limit = 5000, int updates = 1) {
    for (int i = 1; i <= limit; ++i) {
      frame(updates);
      if (done()) return i;
    }
    return -1;
  }
  // A mono 44100 Hz WAV of a constant level, written into the test's folder.
  std::string levelWave(const std::string& name, int frames) const {
    return write(name, soundtest::waveFile(1, 16, 44100,
                                           soundtest::pcmBytes(std::vector<std::int16_t>(
                                               static_cast<std::size_t>(frames), 16000))));
  }
  std::size_t closes() const { return mStageLog.closed.size(); }
  std::vector<testsupport::RecordedCall> calls(const char* name) const {
    return mCalls.named(name);
  }

  testsupport::RecordingPlumoGraphics g;
  RecordingComicsAssets assets;
  std::unique_ptr<Plumo::Comics> comics;
  testsupport::CallLog mCalls;
  PlayerSounds* mSounds = nullptr;
  std::unique_ptr<audiotest::AudioApp> mApp;
  std::unique_ptr<TAudio> mAudio;
  std::unique_ptr<controltest::TestFont> mSilver;
  std::unique_ptr<controltest::TestFont> mArial;
  CloseLog mStageLog;
  std::filesystem::path mPrevious;
};

}  // namespace comicstest

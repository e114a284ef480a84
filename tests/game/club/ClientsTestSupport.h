// Clients on a level stand-in: settings tables with fourteen client types, a seeded generator,
// a fixed clock, a reset tutorial and recording sounds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/util/MTRand.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/tutorial/tutorial.h"
#include "platform/seams/Seams.h"
#include "tests/support/game/FixedClock.h"
#include "tests/support/game/TutorialTestSupport.h"

namespace clubtest {

// Takes the place of the real sounds and writes down what was asked for. A voice counts as playing
// until the test removes its id from the playing set, so the test decides when voices end.
class RecordingAudio : public Plumo::ClientsAudio {
 public:
  std::int32_t LoadVoice(std::int32_t type, std::int32_t kind) override {
    loads.emplace_back(type, kind);
    // Each load gets a new id from 100 up, even for a type and kind loaded before.
    return nextSample++;
  }
  void PlayVoice(std::int32_t id) override {
    played.push_back(id);
    playing.insert(id);
  }
  bool IsPlaying(std::int32_t id) override { return playing.count(id) > 0; }
  void PlaySound(std::int32_t id) override { sounds.push_back(id); }
  bool AdvisorTalking() override { return talking; }

  std::vector<std::pair<std::int32_t, std::int32_t>> loads;
  std::vector<std::int32_t> played;
  std::set<std::int32_t> playing;
  std::vector<std::int32_t> sounds;
  std::int32_t nextSample = 100;
  bool talking = false;
};

// A device of a type with its first spot.
class Spot : public Plumo::TDevice {
 public:
  Spot(std::int32_t type, float sx, float sy) {
    typeId = type;
    spot1X = sx;
    spot1Y = sy;
    // Types 0 and 7 are the seats; the flag is set for every other type.
    notSeat = type != 0 && type != 7;
  }
  bool IsWorking() override { return working; }
};

// clients.json with fourteen types: hearts 1 (type 3: 3), patience 3000, voice limit `voices`.
inline std::string ClientsTable(int rand = -1, int voices = 1) {
  // Repeats one value for all fourteen types, so "2" becomes [2, 2, ...]. The value is pasted as
  // it is, so text must bring its own quotes.
  auto list = [](const std::string& v) {
    std::string out = "[";
    for (int t = 0; t < 14; ++t) out += (t ? ", " : "") + v;
    return out + "]";
  };
  // Builds one animation entry with a list per property. The picture offsets are minus half the
  // width of 64 and minus the full height of 112.
  auto anim = [&](const char* name, int row, int col, int delay) {
    return std::string("\"") + name + "\": {\"img\": " + list(std::string("\"") + name + "\"") +
           ", \"pic_x\": " + list("-32") + ", \"pic_y\": " + list("-112") +
           ", \"pic_wid\": " + list("64") + ", \"pic_hei\": " + list("112") +
           ", \"row\": " + list(std::to_string(row)) + ", \"col\": " + list(std::to_string(col)) +
           ", \"delay\": " + list(std::to_string(delay)) + ", \"offsetX\": " + list("3") +
           ", \"offsetY\": " + list("4") + "}";
  };
  std::string text = "{\"Clients\": {";
  for (const char* name :
       {"stand", "runningTrack", "bike", "walkingTrack", "relaxChair", "sit", "stand_thinking",
        "stand_thinking_end", "walkS", "walkN", "walkE", "fury"})
    text += anim(name, 2, 2, 3) + ", ";
  // Each animation above ends in a comma, which is valid JSON only because more members follow
  // here.
  text += "\"stand_anim\": {\"freeze_delay\": " + list("20") + "}, ";
  text += "\"move\": {\"speed\": " + list("2") + "}, ";
  text += "\"heart\": {\"num\": [1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1], \"delta_1\": " +
          list("3000") + ", \"delta_2\": " + list("0") + ", \"delta_3\": " + list("0") +
          ", \"delta_4\": " + list("0") + "}, ";
  // The three closing braces end ClientsTypes, Clients and the whole object, so this member has to
  // stay last.
  text += "\"ClientsTypes\": {\"rand\": " + std::to_string(rand) +
          ", \"voices_num\": " + std::to_string(voices) + "}}}";
  return text;
}

// Holds the settings, the level and the manager for a test. SetUp prepares only the shared state
// and the tables; a test calls Start itself, after any change of tables or level.
class ClientsTest : public ::testing::Test {
 protected:
  ClientsTest() : mParams(Plumo::TXML_params::NoLoad{}) {}

  void SetUp() override {
    Plumo::TInstances::ResetForTests();
    Plumo::Levels_Manager::ResetForTests();
    testsupport::ResetTutorial();
    Tables(-1, 1);
    // The shared instances only borrow this pointer, so they have to be reset in TearDown while
    // the fixture still exists.
    Plumo::TInstances::Instance().Params = &mParams;
    // A fixed seed repeats the same draws in each run.
    Plumo::GetGlobalRand().SRand(20261214);
    testsupport::FixEngineClock(5000);
    Play(Plumo::GameMode::Classic, 1);
  }
  void TearDown() override {
    // The level is null if the test never called Start. Its pointer to the manager is cleared
    // first, because the manager goes before the level it was built on.
    if (mLevel) mLevel->clientsManager = nullptr;
    mManager.reset();
    mLevel.reset();
    testsupport::ReleaseEngineClock();
    Plumo::TakeDataProblems();
    Plumo::TInstances::ResetForTests();
    // The listener may be the level just destroyed, and the tutorial lives on into the next test.
    gameSystem::tutorial::Instance().listener = nullptr;
  }

  void Tables(int rand, int voices) {
    mParams.LoadUIText("{}");  // the fixed flight values
    mParams.LoadClientsText(ClientsTable(rand, voices));
    Plumo::TakeDataProblems();
  }
  // Touches only shared instances, so it works before a level exists.
  static void Play(Plumo::GameMode mode, int levelNumber) {
    Plumo::Levels_Manager::Instance().SetMode(mode);
    Plumo::Levels_Manager::Instance().SetLevel(levelNumber);
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }
  // The level stand-in with its clients manager (orders of `ordersText` for level 1).
  Plumo::ClientsManager& Start(const std::string& ordersText = "") {
    mLevel = std::make_unique<TGame>(nullptr);
    mManager = std::make_unique<Plumo::ClientsManager>(mLevel.get());
    mLevel->clientsManager = mManager.get();
    auto audio = std::make_unique<RecordingAudio>();
    // The plain pointer is taken before ownership moves to the manager, and is good only as long
    // as that manager lives.
    mAudio = audio.get();
    mManager->SetAudio(std::move(audio));
    mManager->Init();
    mManager->LoadOrdersText(ordersText, 1, "orders.json");
    Plumo::TakeDataProblems();
    return *mManager;
  }
  // A placed device of the level's registry.
  Spot& Place(std::int32_t type, float sx = 300.0f, float sy = 200.0f) {
    // Needs a current level, so Start must have run. The device goes into the registry's list and
    // the fixture keeps no pointer of its own.
    auto* device = new Spot(type, sx, sy);
    mLevel->deviceSystem->devices.push_back(device);
    return *device;
  }

  Plumo::TXML_params mParams;
  std::unique_ptr<TGame> mLevel;
  std::unique_ptr<Plumo::ClientsManager> mManager;
  RecordingAudio* mAudio = nullptr;
};

}  // namespace clubtest

// The profile chooser's tests: a headless application with the audio doubles, the Stage in a
// widget manager, the shipped layout files from the source tree, and a real profile store on a
// temporary folder whose files the tests read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/controls/DialogButton.h"
#include "framework/controls/EditWidget.h"
#include "framework/controls/ListWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Profile.h"
#include "game/menus/accounts/Accounts.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TweenEffect.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/game/AudioTestSupport.h"

namespace accountstest {

using Log = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

class Listener : public GameTheater::StageListener {
 public:
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    mLog.push_back(audiotest::narrow(name) + "," + std::to_string(result));
  }
  Log mLog;
};

class AccountsTest : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    ASSERT_NE(getcwd(mOldDir, sizeof mOldDir), nullptr);
    ASSERT_EQ(chdir(VANTOREL_SOURCE_DIR), 0);
    mApp->mDefaultProperties = std::make_unique<Plumo::PlumoProperties>();
    for (const auto& [key, value] : {std::pair{L"IDS_YES", L"Yes"},
                                     {L"IDS_NO", L"No"},
                                     {L"IDS_OK", L"OK"},
                                     {L"IDS_CANCEL", L"Cancel"},
                                     {L"IDS_ACCOUNT_BTTN_CREATE", L"Create"},
                                     {L"IDS_ACCOUNT_BTTN_DELETE", L"Delete"},
                                     {L"IDS_ACCOUNT_BTTN_SELECT", L"Select"}})
      mApp->mDefaultProperties->SetString(key, value);
    mStore = std::make_unique<GamePlay::Profile>(Folder());
    mManager = std::make_unique<Plumo::WidgetManager>(mApp.get());
    mManager->AddWidget(&stage());
    mAudio = std::make_unique<TAudio>(mApp.get());
  }
  void TearDown() override {
    stage().CloseAllActors();
    mManager->RemoveWidget(&stage());
    mApp->DeleteQueuedObjects();
    mManager.reset();
    mAudio.reset();
    mStore.reset();
    ASSERT_EQ(chdir(mOldDir), 0);
    AudioTest::TearDown();
  }

  static GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
  std::wstring Folder() const {
    const std::string path = mFolder.path() + "/";
    return std::wstring(path.begin(), path.end());
  }
  std::string FilePath(const std::string& name) const { return mFolder.path() + "/" + name; }

  // Profiles made as the game makes them, each with its music volume, then no current user.
  void MakeProfiles(std::initializer_list<std::pair<const wchar_t*, int>> profiles) {
    GamePlay::Profile maker(Folder());
    for (const auto& [name, music] : profiles) {
      ASSERT_TRUE(maker.RefreshUserList(name));
      maker.SetInteger(L"MUSIC_VOLUME", music);
      maker.SetInteger(L"Progress", 7);
      ASSERT_TRUE(maker.SaveUser());
    }
  }
  // The store as the game leaves it after choosing the profile.
  void Choose(const wchar_t* name) { ASSERT_TRUE(mStore->LoadUser(name)); }

  Plumo::Accounts* Show(const wchar_t* actor = L"Accounts") {
    auto* chooser = new Plumo::Accounts(*mStore);
    stage().ShowActor(actor, chooser, &mListener, false, GameTheater::Stage::kNoTransition);
    return chooser;
  }
  void Step(int count = 1) {
    for (int n = 0; n < count; ++n) {
      mManager->UpdateFrameF(1.0f);
      mManager->UpdateFrame();
      mApp->DeleteQueuedObjects();
    }
  }
  // Steps until the Stage's listener hears a closing; the steps taken, or -1.
  int StepUntilClosed(int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (!mListener.mLog.empty()) return n;
    }
    return -1;
  }

  // Every profile and checksum file of the save folder with its bytes (not the backups, which
  // a save of the current profile renews).
  Files ReadFiles() const {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.path())) {
      if (entry.path().string().find(".bak") != std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }
  std::vector<std::wstring> SavedNames() const { return mStore->ReadSavedUserNames(); }
  std::int32_t SavedInteger(const wchar_t* user, const wchar_t* key) const {
    const auto values = mStore->ReadSavedIntegers(user);
    const auto it = values.find(key);
    return it == values.end() ? -999 : it->second;
  }
  bool SavedBool(const wchar_t* user, const wchar_t* key) const {
    GamePlay::Profile reader(Folder());
    return reader.LoadUser(user) && reader.GetBool(key, false);
  }

  testsupport::TempFolder mFolder;
  std::unique_ptr<GamePlay::Profile> mStore;
  std::unique_ptr<Plumo::WidgetManager> mManager;
  std::unique_ptr<TAudio> mAudio;
  Listener mListener;
  char mOldDir[4096] = {};
};

}  // namespace accountstest

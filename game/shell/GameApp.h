// The game's application object: the framework's application given the game's identity, screen
// size and start-up, the owner of the game-wide objects and tables, and the listener of the
// start-up screens (logos, title screen, main-menu host).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/util/SharedItem.h"
#include "game/shell/SoundEntry.h"
#include "game/shell/SoundTables.h"
#include "game/shell/StageListener.h"

class TAudio;

namespace gameSystem {
class tutorialDrawer;
}

namespace Plumo {

class DaisyTalkingSystem;
class PlumoImage;
class TGameCenter;
class TMainMenu_Parent;
class TXML_params;
class TitleScreen;

// The start-up step the next close of a start-up screen performs: 0 logos, 1 title screen and
// loading thread, 2 main-menu host, 3 shutdown; 4 and above do nothing. Main thread only.
extern std::int32_t StartupStep;

class GameApp : public PlumoAppBase, public GameTheater::StageListener {
 public:
  GameApp();
  ~GameApp() override;

  bool Init() override;
  void LoadingThreadCompleted() override;
  // Runs on the loading thread.
  void LoadingThreadProc() override;
  void GotFocus() override;
  void LostFocus() override;
  void WriteSettings() override;
  // Shows the loading thread's error once the loop has ended.
  void AfterRunLoop() override;

  // The start-up chain: each close heard advances the step; a result of 0 performs it.
  void OnActorClosed(std::wstring name, std::int32_t result) override;

  // Loading-thread steps.
  void MusicInit() { mSounds.MusicInit(); }
  void LoadClientVoices(std::int32_t* fileCount) { mSounds.LoadClientVoices(fileCount); }
  bool SortClientVoiceFile(const std::string& name, bool isDirectory) {
    return mSounds.SortClientVoiceFile(name, isDirectory);
  }
  void ReadSoundTable() { mSounds.ReadSoundTable(); }
  void SoundsInit() { mSounds.SoundsInit(); }
  // Runs the loading-thread procedure once more (for the level loading screen).
  void RestartLoadingThread();

  // Steps of Init.
  void InitLogos(const std::string& unused);
  void SetCustomCursorImages();

  // The audio helper's load step: a free sample slot loaded with the entry's file; the slot goes
  // through sampleId on success, which is left alone otherwise.
  void LoadSoundEntry(std::int32_t* sampleId, SoundEntry entry);
  // The new sample id, or -1.
  std::int32_t LoadSoundFile(const std::string& path);

  // The tables the loading thread fills.
  SoundEntry& GetSoundEntry(std::size_t keyIndex) { return mSounds.Entry(keyIndex); }
  std::vector<SoundEntry>& GetSoundList() { return mSounds.mSoundList; }
  std::vector<ClientVoiceEntry>& GetClientVoiceTable() { return mSounds.mClientVoiceTable; }
  std::vector<MusicEntry>& GetMusicList() { return mSounds.mMusicList; }
  SoundTables& GetSoundTables() { return mSounds; }

  TitleScreen* GetTitleScreen() const { return mTitleScreen.get(); }
  TMainMenu_Parent* GetMainMenu() const { return mMainMenu.get(); }
  TXML_params* GetParams() const { return mParams.get(); }
  bool IsDeveloperMode() const { return mDeveloperMode; }
  bool IsDeveloperOptions() const { return mDeveloperOptions; }

  // The text of the error the loading thread met, shown on the main thread; empty when none.
  std::wstring GetLoadingErrorText() const { return mLoadingErrorText; }
  // True once an error (unreadable tables, a resource group, the loading thread) has ended the
  // run; the program then exits with 1.
  bool HasFailed() const { return mFailed.load(std::memory_order_acquire); }

 protected:
  // Start-up steps 0 to 2.
  virtual void DevelopersWidgetCreation();
  virtual void TitleScreenCreation();
  virtual void MainMenuCreation();

  // Pictures held between start-up steps so that they stay in the cache.
  std::vector<SharedItemRef<PlumoImage>> mKeptImages;
  // Deleted in the destructor's order, not by declaration: the game objects, the tables, then
  // (after the resources) the title screen, the main menu and the game-centre link.
  std::unique_ptr<TitleScreen> mTitleScreen;
  std::unique_ptr<TAudio> mAudio;
  std::unique_ptr<DaisyTalkingSystem> mAdvisor;
  std::unique_ptr<TXML_params> mParams;
  std::unique_ptr<TMainMenu_Parent> mMainMenu;
  std::unique_ptr<TGameCenter> mGameCenter;
  // The widget tree deletes it once it leaves the tree at exit.
  gameSystem::tutorialDrawer* mTutorialDrawer = nullptr;
  // Sound entries, phrase names, client type folders and volume, client voice table, sound list
  // and music list.
  SoundTables mSounds;
  std::vector<std::wstring> mLogoList;
  bool mDeveloperMode = false;
  bool mDeveloperOptions = false;
  std::int32_t mSavedMusicVolume = 0;

 private:
  SharedItemRef<PlumoImage> CachedImage(const std::wstring& name);
  // TAudio and the advisor; the game-centre link; all of them again.
  void CreateGameObjects();
  void CreateGameCenter();
  void DeleteGameObjects();
  void ShowMainMenu();
  void PauseGameForFocusLoss();
  void ResumeGameAfterFocusLoss();
  // Loading thread: true while the run goes on.
  bool StopRequested() const;
  bool LoadStartupGroups();
  void FailLoading(const std::wstring& text);
  void ShowLoadingError();
  void Fail();

  std::atomic<bool> mFailed{false};
  // Why the settings tables could not be made; shown by Init.
  std::wstring mConstructionError;
  // Written by the loading thread before it sets the close request; read after it has ended.
  std::wstring mLoadingErrorText;
};

}  // namespace Plumo

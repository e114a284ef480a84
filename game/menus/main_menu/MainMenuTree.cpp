// The menu entering and leaving the widget tree, and its tick.
#include "framework/app/PlumoAppBase.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/menus/main_menu/MainMenu.h"
#include "game/menus/notices/corruptedProfile.h"
#include "game/menus/notices/listRebuilt.h"
#include "game/menus/notices/readFailed.h"
#include "game/menus/notices/saveFailed.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/Stage.h"
#include "game/shell/TAudio.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"

namespace GameScreens {

namespace {

constexpr const wchar_t* kMenuGroup = L"MainMenu";

Plumo::ResourceManager* resourceManager() {
  return Plumo::gApp != nullptr ? Plumo::gApp->GetResourceManager() : nullptr;
}

// A group is loaded when every record of it the manifest gave is.
bool groupLoaded(Plumo::ResourceManager& manager, const std::wstring& group) {
  const auto& groups = manager.GetGroupMap();
  const auto found = groups.find(group);
  // An unknown or empty group counts as not loaded, so LoadMenuResources will ask the manager to
  // load it.
  if (found == groups.end() || found->second.empty()) return false;
  // Records marked mFromProgram are passed over; their load state does not hold the group back.
  for (const Plumo::ResourceManager::BaseRes* res : found->second)
    if (!res->mFromProgram && !res->IsLoaded()) return false;
  return true;
}

}  // namespace

// Runs on each entry into the tree. Besides focus, music and pictures, it puts the mode back to
// Classic and drops any requested level, so a choice from an earlier visit does not carry over.
void MainMenu::AddedToManager(Plumo::WidgetManager* m) {
  Widget::AddedToManager(m);
  m->SetFocus(this);
  if (mAudio != nullptr) {
    mAudio->ResetAppAudio();
    mAudio->PlayMusic(kMenuMusic);
  }
  LoadMenuResources();
  Plumo::Levels_Manager::Instance().SetMode(Plumo::GameMode::Classic);
  GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
}

void MainMenu::RemovedFromManager(Plumo::WidgetManager* m) {
  Widget::RemovedFromManager(m);
  UnloadMenuResources();
}

// Skips the load when the group is already there, but binds in either case, because
// UnloadMenuResources unbinds the globals on leaving.
void MainMenu::LoadMenuResources() {
  Plumo::ResourceManager* manager = resourceManager();
  if (manager == nullptr) return;
  if (!groupLoaded(*manager, kMenuGroup)) manager->LoadResources(kMenuGroup);
  ResourceIds::BindEditResources(manager);
}

// The globals go with the group, so none is left pointing at a freed picture.
void MainMenu::UnloadMenuResources() {
  if (Plumo::ResourceManager* manager = resourceManager()) manager->DeleteResources(kMenuGroup);
  ResourceIds::UnbindGroup(kMenuGroup);
}

// The menu's fixed tick: the Play countdown, the idle sprites, the notices and a pending automatic
// Play. The slides and the logo are not moved here but in UpdateF.
void MainMenu::Update() {
  Widget::Update();
  // The countdown's own second press of Play, once, mPlayDelay ticks after the first.
  if (mPlayPressed) {
    ++mPlayDelayTick;
    // The counter goes on after the delay, so mPlayStartSent is what limits this to one press. It
    // is set before ButtonDepress, so the handler already sees it.
    if (mPlayDelayTick >= mPlayDelay && !mPlayStartSent) {
      mPlayStartSent = true;
      ButtonDepress(kPlayId);
    }
  }
  StepEyes(mEyes);
  StepHands(mHands);
  StepShines(mShines);
  StepFlowers(mFlowers);
  ShowCorruptNoticeIfDue();
  // mAutoPlay lasts for one update: it is cleared below whether or not a mode note was pending.
  if (mAutoPlay) {
    // A confirmed note on a locked mode: its first press of Play.
    if (mModeInfoPending) {
      mModeInfoPending = false;
      ButtonDepress(kPlayId);
    }
    mAutoPlay = false;
  }
  Plumo::TInstances& instances = Plumo::TInstances::Instance();
  if (instances.Daisy != nullptr && instances.Daisy->IsEnabled()) instances.Daisy->Update();
  if (instances.GameCenter != nullptr) instances.GameCenter->Update();
}

// Shows at most one notice per call. Corruption comes first, then a failed read, a rebuilt list
// and a failed save; each return leaves the later ones for another update.
void MainMenu::ShowCorruptNoticeIfDue() {
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  // Holds back all the notices, not just the corruption one.
  if (!mCanShowCorruptNotice) return;
  GameTheater::Stage& stage = GameTheater::Stage::Instance();
  // Does not wait for the menu to be the top actor, unlike the notices below. The flag is cleared
  // so that the next update does not show it again.
  if (profile.IsCorrupted()) {
    stage.ShowActor(L"corruptedProfile", new Plumo::corruptedProfile(), this, false,
                    GameTheater::Stage::kNoTransition);
    profile.SetCorrupted(false);
    return;
  }
  // One notice at a time, over the menu itself.
  const auto& actors = stage.GetActors();
  // Tested before the Take calls, so that no notice is taken while another actor lies over the
  // menu and it could not be shown.
  if (actors.empty() || actors.back().GetWidget() != this) return;
  if (const auto hold = Plumo::TakeFolderHoldNotice(profile.SaveFolder())) {
    stage.ShowActor(L"readFailed", new Plumo::readFailed(*hold), this, false,
                    GameTheater::Stage::kNoTransition);
    return;
  }
  // The optional is a local, so its list of names can be moved into the notice instead of copied.
  if (std::optional<GamePlay::Profile::ListRebuiltNotice> rebuilt =
          profile.TakeListRebuiltNotice()) {
    stage.ShowActor(L"listRebuilt",
                    new Plumo::listRebuilt(rebuilt->listMissing, std::move(rebuilt->namesNotFound)),
                    this, false, GameTheater::Stage::kNoTransition);
    return;
  }
  if (profile.TakeSaveFailureNotice())
    stage.ShowActor(L"saveFailed", new Plumo::saveFailed(Plumo::SaveFailureWhereAndWhy(profile)),
                    this, false, GameTheater::Stage::kNoTransition);
}

}  // namespace GameScreens

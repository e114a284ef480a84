// The player's identity at start-up: after a start without a last user, the first main-menu
// update takes a listed player, or makes "Player" when there is none, and puts its volumes in
// force.
#pragma once

#include <string>

#include "game/shell/StageListener.h"

namespace GamePlay {
class Profile;
}

namespace Plumo {

class TGameCenter : public GameTheater::StageListener {
 public:
  static constexpr char kDefaultUserName[] = "Player";
  static constexpr char kNoUserName[] = "NULL";

  // Reads Last_User from the settings and registers itself as the registry's game centre.
  TGameCenter();
  // The same over another profile store than the program's own.
  explicit TGameCenter(GamePlay::Profile& profile);
  ~TGameCenter() override;
  TGameCenter(const TGameCenter&) = delete;
  TGameCenter& operator=(const TGameCenter&) = delete;

  void Update();
  // The level's per-tick hook; it has nothing to do.
  void Tick() {}
  void ApplyUserVolumes();

  const std::string& UserName() const { return mUserName; }
  bool ArePendingVolumes() const { return mPendingVolumes; }

 private:
  void RegisterNewUser(const std::wstring& name);
  // The user list's last user, or its first user; empty when the list names nobody.
  std::wstring ListedPlayer();

  GamePlay::Profile& mProfile;
  std::string mUserName;
  // The player taken from the user list, when the settings named none.
  std::wstring mListedName;
  bool mPendingVolumes = false;
};

}  // namespace Plumo

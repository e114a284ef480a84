// The registry of the game's long-lived main objects and a few game-wide values. Each object
// stores itself here; everybody else reads the fields directly. The registry owns nothing.
#pragma once

#include <cstdint>
#include <string>

class TAudio;
class TGame;

namespace Plumo {

class Comics;
class DaisyTalkingSystem;
class LoadThread;
class TGameCenter;
class TXML_params;

class TInstances {
 public:
  // Who the loading thread works for.
  static constexpr char kLoadingForTitle = 'I';
  static constexpr char kLoadingForLevel = 'L';

  // The one registry, made on first use.
  static TInstances& Instance();
  // Tests only: the registry as freshly constructed, so no state leaks between tests.
  static void ResetForTests();

  virtual ~TInstances() = default;

  void SetComics(Comics* comics) { mComics = comics; }
  void ClearComics() { mComics = nullptr; }
  Comics* GetComics() const { return mComics; }

  // The running level; null between levels.
  TGame* Game = nullptr;
  // The settings tables. Read by the loading thread: written only before it starts.
  TXML_params* Params = nullptr;
  TAudio* Audio = nullptr;
  DaisyTalkingSystem* Daisy = nullptr;
  // kLoadingForTitle until the first level loading screen exists. Read by the loading thread.
  char LoadingOwner = kLoadingForTitle;
  // The last level loading screen. Read by the loading thread.
  LoadThread* LoadScreen = nullptr;
  // The application's debug flag at construction; false without an application.
  bool DebugKeys = false;
  // Frames (60 a second) to updates (100 a second).
  float FrameFactor = 1.6666666f;
  bool GameCenterEnabled = false;
  // Set by the main menu and the comics; a level clears it when it stops its audio.
  std::uint8_t MenuAudioFlag = 0;
  // Deleted by the game application, not here.
  TGameCenter* GameCenter = nullptr;
  std::string InfoText;
  // The first level the play position raised to, -1 until then.
  std::int32_t FirstRaisedLevel = -1;

 private:
  TInstances();
  TInstances(const TInstances&) = default;
  TInstances& operator=(const TInstances&) = default;

  // The open comics screen, while it exists.
  Comics* mComics = nullptr;
};

}  // namespace Plumo

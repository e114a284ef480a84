// The street in front of the club: reads the passer types of passer.json, sends passers of the
// types allowed on the current stage at random intervals (now and then one in a client's look),
// moves them and deletes those that have crossed. Owns every passer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

class Passer;
class TBody;

struct PasserType {
  struct Rect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
  };
  struct Offset {
    std::int32_t x = 0, y = 0;
  };
  bool wheeled = false;
  std::string imgRight, imgLeft, wheelImg;
  std::array<Rect, 2> body;  // by side
  std::int32_t cols = 5;
  std::int32_t rows = 2;
  std::int32_t animDelay = 0;
  double scale = 4.0;
  std::string stages;
  std::int32_t freezeA = 0;
  std::int32_t freezeB = 0;
  double moveSpeed = 0.0;
  std::array<Offset, 2> wheel1, wheel2;  // by side
  Rect wheelRect;
};

class PassersManager {
 public:
  static constexpr const wchar_t* kFile = L"\\data\\properties\\passer.json";
  // A type whose shortest interval reaches this never walks.
  static constexpr std::int32_t kNeverFreeze = 999990;
  // The step that puts a starting passer part of the way along the street.
  static constexpr float kHeadStart = 133.0000043f;

  PassersManager();
  ~PassersManager();
  PassersManager(const PassersManager&) = delete;
  PassersManager& operator=(const PassersManager&) = delete;

  // Reads passer.json and puts the first passers on the street.
  void Init();
  void LoadTypes();
  // The same from text in memory; text that is not JSON gives no types.
  void LoadTypesText(const std::string& text);
  // Spawning and removal, per tick.
  void Update();
  void UpdateF(float step);
  // A passer of the type (kClientLook for a client's look), set up and appended.
  void CreatePasser(std::int32_t type, bool turnBack);
  std::vector<std::int32_t> CollectTypesForStage() const;
  void RandomizeDelay(std::int32_t type);
  // An unfinished rider is on that side.
  bool HasWheeledGoing(std::int32_t side) const;
  bool IsWheeledType(std::int32_t type) const;
  void CollectPassers(std::vector<TBody*>& out) const;
  // How many client-look passers wear each client type (added to the counts given).
  void CountClientLooks(std::vector<std::int32_t>& counts) const;

  std::vector<PasserType> types;
  std::vector<std::int32_t> delays;
  std::vector<Passer*> passers;   // owned
  std::vector<Passer*> finished;  // owned until the end of the tick
  std::vector<std::int32_t> timers;
  std::vector<std::int32_t> freezeA, freezeB;
  std::vector<SharedItemRef<PlumoImage>> pictures;

 private:
  void ResetTimers();
  // The type is allowed on the current stage.
  bool OnStage(const PasserType& type) const;
  void AddClientLook(bool turnBack);
  void Add(Passer* passer);
  void RefreshLevelBodies() const;
};

}  // namespace Plumo

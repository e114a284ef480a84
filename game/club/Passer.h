// A passer-by crossing the street in front of the club: a walker of a passer type, a rider on
// wheels, or a walker in the look of one of the club's clients. Scenery only.
#pragma once

#include <array>
#include <cstdint>

#include "game/club/TBody.h"

namespace Plumo {

class PassersManager;
struct PasserType;

class Passer : public TBody {
 public:
  static constexpr std::int32_t kClientLook = -5;
  static constexpr const char* kShadowPicture = "data/chars/shadow";
  static constexpr float kClientLookScale = 0.65f;
  static constexpr float kOffscreen = 100.0f;
  static constexpr float kWheelStep = 0.3f;
  // The riders' rows, on side 1 and on side 0.
  static constexpr float kRideY1 = 39.0f;
  static constexpr float kRideY0 = 52.0f;

  Passer(std::int32_t type, bool noMirror);
  ~Passer() override;

  // A passer of its type: side, path, speed and pictures. False when no walker type can stand in
  // for a rider that finds both sides taken; the passer is then dropped.
  bool SetUp(std::int32_t creation, const PassersManager& manager);
  // A walker in the look of that client type.
  void SetUpClientLook(std::int32_t creation, std::int32_t type);
  void UpdateF(float step);
  void Draw(Graphics& g) override;
  // Cel n of the picture cut into the given grid, scaled, mirrored while drawing side 1, rotated
  // by angle; nothing for an empty picture, an empty grid or a cel outside it.
  void DrawCel(Graphics& g, PlumoImage* picture, float px, float py, std::int32_t cel, float angle,
               std::int32_t cols, std::int32_t rows);

  SharedItemRef<PlumoImage> shadow;
  bool mirrored = false;
  bool noMirror = false;
  std::int32_t typeIndex = 0;
  float wheelAngle = 0.0f;
  bool wheeled = false;
  std::array<float, 4> wheelOffsets{};
  std::int32_t side = 0;
  bool finishedFlag = false;
  bool clientLook = false;
  std::int32_t clientType = -1;
  std::int32_t creationIndex = 0;
  std::int32_t animDelay = 0;
  bool turnBack = false;
  std::array<float, 4> endpoints{};  // x, y of side 0's end, then side 1's
  bool visible = false;
  // The cel grid of the walk pictures.
  std::int32_t cols = 1, rows = 1;

 private:
  // Start and waypoint of a walk on the passer's side at row y, and the shadow.
  void StartWalk(float startY, float endY);
  void LoadWalkPictures(const std::string& right, const std::string& left);
};

}  // namespace Plumo

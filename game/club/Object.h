// The base of everything that stands or moves on the club floor: a position, a drawn rectangle
// with a scale and an opacity, a list of pictures drawn by index, and the two points the level
// places and sorts by. Abstract: only subclasses are made.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "framework/widgets/Rect.h"

class TGame;

namespace Plumo {

class Graphics;
class TXML_params;

class Object {
 public:
  // Kind codes the level reads when something carried lands.
  static constexpr std::int32_t kKindStaff = 0;
  static constexpr std::int32_t kKindClient = 1;
  static constexpr std::int32_t kKindDevice = 2;
  static constexpr std::int32_t kKindItem = 3;
  static constexpr std::int32_t kKindOther = 4;
  // Every constructed object carries it; the level's hit test skips anything else.
  static constexpr std::int32_t kAliveMark = 2212;

  // Reads the level and the settings tables from the registry.
  Object();
  virtual ~Object() = 0;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual void Draw(Graphics& g);
  // (trunc(x) + offsetX, trunc(y) + offsetY, width, height).
  virtual Rect GetRect();

  // The drawing corner of an object whose foot is at (x, y).
  void FootToTopLeft(float& outX, float& outY) const;
  // The point the level sorts its drawing by.
  void GetFootPoint(float& outX, float& outY) const;
  // Scales the rectangle as it stands, so calls compound.
  void SetScale(float s);
  // Cel number cel of images[index]; a second additive pass when highlighted. Nothing for an
  // index outside the list, an empty picture or a cel outside its grid.
  void DrawFrame(Graphics& g, std::int32_t index, std::int32_t cel);

  std::int32_t kind = kKindOther;
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t aliveMark = kAliveMark;
  std::int32_t alpha = 255;
  bool clickable = true;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t depthBias = 0;
  float scale = 1.0f;
  // A particle effect of the object's own runs in the level's system (a device: the fan effect;
  // staff: the freeze effect; a HUD button: its pulse).
  bool effectOn = false;
  std::vector<SharedItemRef<PlumoImage>> images;
  // The level keeps it in its hidden list instead of drawing it.
  bool hidden = false;
  // (x, y) is the foot point: drawing starts from FootToTopLeft.
  bool footAnchored = false;
  bool highlighted = false;
  TGame* game = nullptr;
  TXML_params* params = nullptr;
};

// Toward zero, saturating at the ends of the 32-bit range; not a number gives 0.
std::int32_t TruncFloat(float value);

// The cel exists: a picture, a grid of at least 1 x 1 and the cel inside it.
bool HasCel(PlumoImage* image, std::int32_t cel);

}  // namespace Plumo

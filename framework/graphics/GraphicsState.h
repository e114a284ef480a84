// The drawing state a context saves and restores: destination, colour, font, draw mode,
// translation, clip, option flags and the world-matrix stack.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/graphics/KMatrix.h"
#include "framework/util/Color.h"
#include "framework/widgets/Rect.h"

namespace Plumo {

class PlumoFont;
class PlumoImage;

// Draw modes; every value other than additive draws as normal.
enum DrawMode : std::int32_t { DRAWMODE_NORMAL = 0, DRAWMODE_ADDITIVE = 1 };

class GraphicsState {
 public:
  PlumoImage* mDestImage = nullptr;  // none: the screen
  PlumoImage* mDrawImage = nullptr;  // whose engine picture executes the primitives
  float mTransX = 0.0f;
  float mTransY = 0.0f;
  Rect mClipRect;  // destination pixels, translation applied
  Color mColor;
  PlumoFont* mFont = nullptr;
  std::int32_t mDrawMode = DRAWMODE_NORMAL;
  bool mColorizeImages = false;
  bool mColorCodes = false;
  bool mLinearFilter = false;
  // The last matrix is the current world matrix; empty means identity.
  std::deque<KMatrix> mTransformStack;
};

}  // namespace Plumo

// A club client drawn as one posed figure: a look (skin, hair, clothes, build) and a pose (view,
// joint angles, expression) give one cel of a client sheet.
#pragma once

#include <cairo.h>

#include <string>

#include "tools/art/ArtKit.h"

namespace art {

struct ClientLook {
  Rgba skin, hair, shirt, shorts, shoes;
  // "short", "long", "bun", "curly", "cap", "bald" or "ponytail".
  std::string hairStyle = "short";
  double width = 1.0;   // shoulders and hips
  double height = 1.0;  // the whole figure
};

enum class View { Front, Back, Side };
enum class Face { Smile, Think, Angry, Effort, Calm };

// Angles in degrees from straight down; positive turns a limb forward in the side view and
// outward in the front and back views.
struct Limb {
  double upper = 0;
  double lower = 0;
};

struct Pose {
  View view = View::Front;
  // The hip joint, in figure units (the figure stands about 121 units tall) above the feet line.
  double hipHeight = 53;
  double hipShift = 0;  // sideways, in figure units
  double lean = 0;      // the torso, degrees forward (side view) or to the right
  Limb armNear, armFar, legNear, legFar;
  Face face = Face::Smile;
  double redness = 0;   // 0..1, the angry flush
  int thoughts = 0;     // thought bubbles beside the head
  double headTurn = 0;  // -1..1, the face glancing left or right in the front view
  // A raised foot in the front and back views, in figure units.
  double stepNear = 0, stepFar = 0;
};

// Draws the figure with its feet line at (x, y) in cel coordinates; `scale` maps figure units to
// pixels.
void drawClient(cairo_t* cr, const ClientLook& look, const Pose& pose, double x, double y,
                double scale);

}  // namespace art

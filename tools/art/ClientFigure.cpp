/*
 * Draws a person from round-capped strokes, discs, ellipses and rounded boxes, in units whose
 * origin lies on the feet line with y growing downwards. The entry function moves and scales the
 * cairo context, then builds a short-lived Figure that derives hip, shoulder and head from the
 * pose. Its draw step paints strictly from back to front, because overlap alone decides which part
 * hides another. Limb angles are each measured from straight down, so a forearm or shin angle is
 * not relative to the part above it.
 */
#include "tools/art/ClientFigure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Standing height follows from these: a hip at 53, plus torso 38, neck 4 and twice the head radius
// 13, gives 121 units.
constexpr double kTorso = 38, kNeck = 4, kHead = 13;
constexpr double kThigh = 25, kShin = 25, kUpperArm = 19, kForearm = 18;
constexpr double kLegWidth = 9, kArmWidth = 7, kHand = 4.2;

struct Pt {
  double x = 0, y = 0;
};

Pt add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt mul(Pt a, double k) { return {a.x * k, a.y * k}; }
double rad(double degrees) { return degrees * M_PI / 180.0; }

// Factors below 1 darken and above 1 lighten, with each channel held in 0..1; alpha is kept, so a
// translucent colour stays translucent.
Rgba shade(Rgba c, double f) {
  return {std::clamp(c.r * f, 0.0, 1.0), std::clamp(c.g * f, 0.0, 1.0),
          std::clamp(c.b * f, 0.0, 1.0), c.a};
}

void source(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Round caps reach half the width past both ends, which closes the gap where two segments meet at
// a knee or elbow. The path must be empty on entry, as anything left in it would be stroked too.
void segment(cairo_t* cr, Pt a, Pt b, double width, const Rgba& c) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  source(cr, c);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

void disc(cairo_t* cr, Pt c, double r, const Rgba& fill, const Rgba* outline = nullptr) {
  // Without a fresh path, cairo would draw a line from the previous current point to the start of
  // the arc.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  source(cr, fill);
  if (outline == nullptr) {
    cairo_fill(cr);
    return;
  }
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  source(cr, *outline);
  cairo_stroke(cr);
}

void ellipse(cairo_t* cr, Pt c, double rx, double ry, const Rgba& fill) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The scale is undone before filling; the path keeps its stretched shape. Neither radius may be
  // zero, since cairo rejects a scale that cannot be inverted.
  cairo_restore(cr);
  source(cr, fill);
  cairo_fill(cr);
}

class Figure {
 public:
  Figure(cairo_t* cr, const ClientLook& look, const Pose& pose) : cr(cr), look(look), pose(pose) {
    hip = {pose.hipShift, -pose.hipHeight};
    // A lean of 0 points straight up, (0, -1), and a positive lean tips to the right. At 25
    // degrees the shoulder lands 16.1 units right of the hip and 34.4 above it.
    const Pt up{std::sin(rad(pose.lean)), -std::cos(rad(pose.lean))};
    shoulder = add(hip, mul(up, kTorso));
    head = add(shoulder, mul(up, kNeck + kHead));
    // Outlines are a darkened skin tone, so they suit each look.
    ink = shade(look.skin, 0.55);
  }

  // In profile the near leg and arm come after the torso and cover it, while the far ones come
  // before. In the other views both legs go under the torso and both arms over it. The head comes
  // last in every view.
  void draw() {
    const bool side = pose.view == View::Side;
    const double sw = side ? 0 : 10 * look.width;
    const double hw = side ? 0 : 5 * look.width;
    if (side) {
      // The far arm and leg lie behind the body, a little darker.
      leg({hip.x - 1.5, hip.y}, pose.legFar, -1, 0.8, 0);
      arm({shoulder.x - 1.5, shoulder.y}, pose.armFar, -1, 0.8);
    } else {
      leg({hip.x - hw, hip.y}, pose.legFar, -1, 1.0, pose.stepFar);
      leg({hip.x + hw, hip.y}, pose.legNear, 1, 1.0, pose.stepNear);
    }
    if (pose.view == View::Front) longHairBehind();
    torso(side ? 17 * look.width : 2 * sw + 5);
    if (side) leg(hip, pose.legNear, 1, 1.0, 0);
    if (side) {
      arm(shoulder, pose.armNear, 1, 1.0);
    } else {
      arm({shoulder.x - sw, shoulder.y}, pose.armFar, -1, 1.0);
      arm({shoulder.x + sw, shoulder.y}, pose.armNear, 1, 1.0);
    }
    headAndHair();
  }

 private:
  // A limb's direction: side views turn positive angles forward, the others outward.
  Pt dir(double degrees, int sideSign) const {
    const double s = std::sin(rad(degrees)), c = std::cos(rad(degrees));
    if (pose.view == View::Side) return {s, c};
    // The sign mirrors the left limb: 90 degrees points to (-1, 0) on the left and (1, 0) on the
    // right.
    return {s * sideSign, c};
  }

  // Thigh and shin add up to 50 units, so dividing the step by 50 lifts the foot of a straight leg
  // by the step itself: a step of 7 scales the leg by 0.86 and raises the foot 7 units. Steps
  // above 20 count as 20.
  void leg(Pt from, const Limb& limb, int sideSign, double tone, double step) {
    // A raised foot in the front and back views: the leg shortens as its knee comes up.
    const double squash = 1.0 - std::clamp(step, 0.0, 20.0) / 50.0;
    const Pt knee = add(from, mul(dir(limb.upper, sideSign), kThigh * squash));
    const Pt foot = add(knee, mul(dir(limb.lower, sideSign), kShin * squash));
    const Rgba skin = shade(look.skin, tone);
    // Both dark strokes go down before either skin stroke. Outlining one part at a time would
    // leave a dark line across the knee.
    segment(cr, from, knee, kLegWidth + 2, shade(ink, tone));
    segment(cr, knee, foot, kLegWidth + 2, shade(ink, tone));
    segment(cr, from, knee, kLegWidth, skin);
    segment(cr, knee, foot, kLegWidth, skin);
    // The trouser leg covers 45 percent of the thigh and is slightly wider than the skin, so it
    // hides the skin beneath.
    const Pt hem = add(from, mul(dir(limb.upper, sideSign), kThigh * 0.45 * squash));
    segment(cr, from, hem, kLegWidth + 1.5, shade(look.shorts, tone));
    const double forward = pose.view == View::Side ? 3.5 : 0;
    ellipse(cr, {foot.x + forward, foot.y + 1.5}, pose.view == View::Side ? 6.5 : 5, 3.5,
            shade(look.shoes, tone));
  }

  void arm(Pt from, const Limb& limb, int sideSign, double tone) {
    const Pt elbow = add(from, mul(dir(limb.upper, sideSign), kUpperArm));
    const Pt hand = add(elbow, mul(dir(limb.lower, sideSign), kForearm));
    const Rgba skin = shade(look.skin, tone);
    segment(cr, from, elbow, kArmWidth + 2, shade(ink, tone));
    segment(cr, elbow, hand, kArmWidth + 2, shade(ink, tone));
    segment(cr, from, elbow, kArmWidth, skin);
    segment(cr, elbow, hand, kArmWidth, skin);
    const Pt sleeve = add(from, mul(dir(limb.upper, sideSign), kUpperArm * 0.5));
    segment(cr, from, sleeve, kArmWidth + 2, shade(look.shirt, tone));
    const Rgba outline = shade(ink, tone);
    // The hand goes on last, with its own outline, to cover the rounded end of the forearm.
    disc(cr, hand, kHand, skin, &outline);
  }

  void torso(double width) {
    cairo_save(cr);
    cairo_translate(cr, hip.x, hip.y);
    // Turning about the hip matches the lean used for the shoulder in the constructor, so arms and
    // head stay attached to the shirt. Both places must use the same angle and direction.
    cairo_rotate(cr, rad(pose.lean));
    rounded(-width / 2, -kTorso - 2, width, kTorso + 6, 7);
    source(cr, look.shirt);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    source(cr, shade(look.shirt, 0.6));
    cairo_stroke(cr);
    // A lighter stripe across the chest.
    rounded(-width / 2 + 2, -kTorso + 8, width - 4, 4, 2);
    source(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    // The shorts are drawn over the shirt's lower edge and hide the tops of the legs in the front
    // and back views.
    const double shortsWidth = pose.view == View::Side ? width - 1 : 10 * look.width + 10;
    rounded(-shortsWidth / 2, -3, shortsWidth, 12, 4);
    source(cr, look.shorts);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  void rounded(double x, double y, double w, double h, double r) {
    // Cairo joins successive arcs with straight lines, so the four corners alone produce the
    // sides. The radius must not exceed half the shorter side, or the corners would overlap.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
  }

  // Any style other than these two gets the ordinary hair shape, including "short", which has no
  // branch of its own.
  bool hasHair() const { return look.hairStyle != "bald" && look.hairStyle != "cap"; }

  void longHairBehind() {
    if (look.hairStyle != "long") return;
    cairo_new_path(cr);
    rounded(head.x - kHead - 2.5, head.y - kHead, 2 * kHead + 5, kHead + 20, 7);
    source(cr, shade(look.hair, 0.85));
    cairo_fill(cr);
  }

  // The hair over the top of the head: a half disc and a fringe.
  void hairCap(double from, double to, double pivotX = 0, double pivotY = 0) {
    cairo_new_path(cr);
    cairo_arc(cr, head.x, head.y, kHead + 1.5, from, to);
    // With no pivot the arc is closed by a straight chord; a pivot turns it into a wedge whose
    // inner corner lies at that offset from the head's centre.
    if (pivotX != 0 || pivotY != 0) cairo_line_to(cr, head.x + pivotX, head.y + pivotY);
    cairo_close_path(cr);
    source(cr, look.hair);
    cairo_fill(cr);
  }

  // Angles run clockwise from the right because y points down, so the range from pi to two pi is
  // the upper half of the head. Ponytail and bun come before the skull, which then hides their
  // inner edges.
  void headAndHair() {
    const bool side = pose.view == View::Side;
    const bool back = pose.view == View::Back;
    if (look.hairStyle == "ponytail") {
      const Pt tail =
          side ? Pt{head.x - kHead - 3, head.y + 3} : Pt{head.x + kHead + 1, head.y + 2};
      ellipse(cr, tail, 4.5, 8, shade(look.hair, 0.9));
    }
    if (look.hairStyle == "bun")
      disc(cr, {head.x - (side ? 6 : 0), head.y - kHead - 2}, 5.5, look.hair);
    disc(cr, head, kHead, look.skin, &ink);
    if (back) {
      if (hasHair()) {
        disc(cr, head, kHead + 1, look.hair);
        if (look.hairStyle == "long") {
          rounded(head.x - kHead - 1, head.y - 2, 2 * kHead + 2, 20, 6);
          source(cr, look.hair);
          cairo_fill(cr);
        }
      }
    } else if (hasHair()) {
      // The profile faces right: this arc runs from low at the back, over the crown, to the upper
      // front.
      if (side) {
        // Over the top and the back, clear of the eye.
        hairCap(M_PI * 0.65, M_PI * 1.85, -2, -3);
      } else {
        hairCap(M_PI, 2 * M_PI);
        // A fringe that dips a little over the forehead.
        ellipse(cr, {head.x - 3 + pose.headTurn * 3, head.y - 6}, 8, 3.5, look.hair);
      }
    }
    // The curls sit on the rim of the skull, over the hair already drawn. In profile the step of
    // 0.22 gives six, from 0.6 to 1.70 times pi.
    if (look.hairStyle == "curly") {
      const double first = side ? 0.6 : 0.95, last = side ? 1.8 : 2.05;
      for (double a = first; a <= last; a += 0.22) {
        disc(cr, {head.x + std::cos(a * M_PI) * kHead, head.y + std::sin(a * M_PI) * kHead}, 4.5,
             look.hair);
      }
    }
    if (look.hairStyle == "cap") {
      // The cap takes its colour from the look's hair colour, with a darker visor that the back
      // view leaves out.
      hairCap(M_PI, 2 * M_PI);
      const Pt visor = side ? Pt{head.x + 10, head.y - 5} : Pt{head.x, head.y - 4};
      if (!back) ellipse(cr, visor, side ? 8 : 11, 2.8, shade(look.hair, 0.75));
    }
    if (look.hairStyle == "bald" && !back)
      ellipse(cr, {head.x - 4, head.y - 8}, 3, 1.6, {1, 1, 1, 0.45});
    if (!back) face();
    // The flush lies over the finished face, so eyes and mouth are tinted too; a redness of 0.8
    // gives an alpha of 0.36. Thought bubbles come afterwards and keep their white.
    if (pose.redness > 0) disc(cr, head, kHead, {0.9, 0.15, 0.1, 0.45 * pose.redness});
    thoughts();
  }

  void face() {
    const Rgba dark{0.12, 0.1, 0.12, 1};
    const bool side = pose.view == View::Side;
    // Full turns move the features 3 units sideways while the skull stays put, which reads as a
    // glance. The profile ignores it.
    const double turn = side ? 0 : pose.headTurn * 3;
    const double eyeY = head.y - 1 - (pose.face == Face::Think ? 1 : 0);
    std::vector<double> eyes;
    if (side) {
      eyes = {head.x + 6};
      // A small skin-coloured disc on the front rim serves as the nose in profile.
      disc(cr, {head.x + kHead - 0.5, head.y + 1.5}, 2.2, look.skin);
    } else {
      eyes = {head.x - 4.6 + turn, head.x + 4.6 + turn};
    }
    for (double ex : eyes) {
      if (pose.face == Face::Calm) {
        cairo_new_path(cr);
        // Running the angle backwards from 0.9 to 0.1 pi passes through the bottom of the circle,
        // giving a closed lid that bows downwards.
        cairo_arc_negative(cr, ex, eyeY + 1, 1.8, M_PI * 0.9, M_PI * 0.1);
        cairo_set_line_width(cr, 1.2);
        source(cr, dark);
        cairo_stroke(cr);
      } else if (pose.face == Face::Effort) {
        segment(cr, {ex - 1.8, eyeY}, {ex + 1.8, eyeY + 0.6}, 1.3, dark);
      } else {
        disc(cr, {ex, eyeY}, 1.7, dark);
      }
      if (pose.face == Face::Angry) {
        // In the front view this sets the inner end of each brow 2 units lower than the outer end,
        // making a frown.
        const double inward = ex < head.x + turn ? 1 : -1;
        segment(cr, {ex - 2.5 * inward, eyeY - 4.5}, {ex + 2.5 * inward, eyeY - 2.5}, 1.4, dark);
      }
    }
    const double mx = side ? head.x + 8 : head.x + turn;
    if (!side) {
      ellipse(cr, {head.x - 7 + turn, head.y + 3.5}, 2.4, 1.5, {1, 0.45, 0.45, 0.35});
      ellipse(cr, {head.x + 7 + turn, head.y + 3.5}, 2.4, 1.5, {1, 0.45, 0.45, 0.35});
    }
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.4);
    source(cr, dark);
    // A smile uses the lower part of a circle and anger the upper part. The angry circle's centre
    // sits further down so that its top still falls in the mouth area.
    switch (pose.face) {
      case Face::Smile:
      case Face::Calm:
        cairo_arc(cr, mx, head.y + 3.5, side ? 2.5 : 4, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        break;
      case Face::Think:
        disc(cr, {mx + 2, head.y + 6}, 1.5, dark);
        break;
      case Face::Angry:
        cairo_arc(cr, mx, head.y + 9, side ? 2.5 : 4, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(cr);
        break;
      case Face::Effort:
        segment(cr, {mx - (side ? 1.5 : 3), head.y + 6}, {mx + (side ? 1.5 : 3), head.y + 6}, 1.6,
                dark);
        break;
    }
  }

  void thoughts() {
    const Rgba white{1, 1, 1, 0.95};
    const Pt spots[3] = {{15, -2}, {20, -9}, {26.5, -16.5}};
    const double radii[3] = {2, 3, 4.5};
    // More than three thoughts still show three bubbles, and zero or a negative number shows none.
    for (int i = 0; i < std::min(pose.thoughts, 3); ++i)
      disc(cr, add(head, spots[i]), radii[i], white, &ink);
  }

  cairo_t* cr;
  // Look and pose are held by reference and must outlive the figure; drawClient uses it within a
  // single statement.
  const ClientLook& look;
  const Pose& pose;
  Pt hip, shoulder, head;
  Rgba ink;
};

}  // namespace

void drawClient(cairo_t* cr, const ClientLook& look, const Pose& pose, double x, double y,
                double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Height scales everything evenly, line widths and head included. With a scale of 2 and a height
  // of 0.9 the factor is 1.8, so 121 units become about 218 pixels.
  const double k = scale * look.height;
  cairo_scale(cr, k, k);
  Figure(cr, look, pose).draw();
  cairo_restore(cr);
}

}  // namespace art

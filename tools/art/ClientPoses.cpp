/*
 * Turns an animation name and a cel number into joint angles for the figure drawing. The lookup
 * picks a pose function and a cycle length, converts the cel to a phase, and passes its sine and
 * cosine on in a Moment. Motions built on those two values loop without a jump, while one-way
 * motions such as raising a hand to the chin use the cel number directly. Poses depend only on the
 * arguments, so cels can be made in any order.
 */
#include "tools/art/ClientPoses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace art {

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// One moment of an animation: the cel, the count, and the phase angle of its motion cycles.
struct Moment {
  int cel = 0, cels = 1;
  double s = 0, c = 1;  // sine and cosine of the phase
  // Five cels give 0, 0.25, 0.5, 0.75 and 1; a single cel gives 0 rather than dividing by zero.
  double progress() const { return cels > 1 ? static_cast<double>(cel) / (cels - 1) : 0; }
  // 0 at the start of a cycle, 1 halfway, 0 again at its end.
  double swing() const { return (1 - c) / 2; }
};

// The two angles that bring a limb of lengths a and b from its joint to a target (dx forward, dy
// down), the middle joint bent forward.
Limb reach(double dx, double dy, double a, double b) {
  // The law of cosines gives the angle between the upper part and the line to the target. Clamping
  // the distance just below a + b keeps a limb almost straight when the target is too far, and the
  // lower limit of 1 avoids dividing by zero.
  const double d = std::clamp(std::hypot(dx, dy), 1.0, a + b - 0.01);
  const double toTarget = std::atan2(dx, dy);
  const double bend = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0));
  const double upper = toTarget + bend;
  const double kx = a * std::sin(upper), ky = a * std::cos(upper);
  // Measured from straight down like the upper angle, not from the upper part, because the figure
  // draws both that way.
  const double lower = std::atan2(dx - kx, dy - ky);
  return {upper * 180 / M_PI, lower * 180 / M_PI};
}

// The resting pose sways by 0.6 units at the hip with small opposite arm movements. Several other
// poses start from it and overwrite what they need.
Pose standing(const Moment& m) {
  Pose p;
  p.armNear = {6 + 2 * m.s, 4};
  p.armFar = {6 - 2 * m.s, 4};
  p.legNear = p.legFar = {4, 2};
  p.hipHeight = 53 + 0.6 * m.s;
  return p;
}

// The hand at the chin, p from 0 (hanging) to 1.
void handToChin(Pose& p, double t) { p.armNear = {lerp(6, -25, t), lerp(4, -175, t)}; }

Pose stand(const Moment& m) {
  Pose p = standing(m);
  // The glances are tied to fixed cels, first one way and then the other; a sheet too short to
  // reach them has no glance.
  if (m.cel >= 6 && m.cel <= 9) p.headTurn = 0.6;
  if (m.cel >= 11 && m.cel <= 13) p.headTurn = -0.6;
  return p;
}

Pose think(const Moment& m) {
  Pose p = standing(m);
  // The hand arrives at cel 3, when the face changes as well. Bubbles follow one per cel: one at
  // cel 3, two at 4 and three from 5 on.
  const double t = std::min(1.0, m.cel / 3.0);
  handToChin(p, t);
  p.headTurn = 0.3 * t;
  if (m.cel >= 3) p.face = Face::Think;
  p.thoughts = std::clamp(m.cel - 2, 0, 3);
  return p;
}

Pose thinkEnd(const Moment& m) {
  Pose p = standing(m);
  // Runs the gesture backwards from the chin, so the first cel picks up the raised hand and three
  // bubbles with which a completed think ends.
  handToChin(p, 1 - m.progress());
  p.face = m.cel < m.cels / 2 ? Face::Think : Face::Smile;
  p.thoughts = std::max(0, 3 - m.cel);
  return p;
}

// Walking towards or away from the viewer: the feet rise in turn, the arms swing out.
Pose walkFrontBack(const Moment& m, View view) {
  Pose p;
  p.view = view;
  // Half of the sine is cut off for each foot, so the near one rises in the first half of the
  // cycle, the far one in the second, and never both.
  p.stepNear = std::max(0.0, m.s) * 7;
  p.stepFar = std::max(0.0, -m.s) * 7;
  p.hipHeight = 52 + 1.5 * std::fabs(m.s);
  p.legNear = p.legFar = {3, 2};
  p.armNear = {6 + 5 * m.s, 3};
  p.armFar = {6 - 5 * m.s, 3};
  return p;
}

// A side stride; `reachDeg` is the thigh swing and `bend` the knee.
Pose stride(const Moment& m, double reachDeg, double bend, double armSwing, double elbow) {
  Pose p;
  p.view = View::Side;
  // The thigh moves forward while the cosine is positive, and only then is the knee bent, so the
  // foot clears the ground on the way forward and the leg is straight on the way back. At phase 0
  // a walk has the near leg at 0 and -35 degrees, the far leg straight.
  p.legNear = {reachDeg * m.s, reachDeg * m.s - bend * std::max(0.0, m.c)};
  p.legFar = {-reachDeg * m.s, -reachDeg * m.s - bend * std::max(0.0, -m.c)};
  // Each arm swings against the leg of its own side.
  p.armNear = {-armSwing * m.s, -armSwing * m.s + elbow};
  p.armFar = {armSwing * m.s, armSwing * m.s + elbow};
  p.hipHeight = 51 + 1.5 * std::fabs(m.c) - bend * 0.03;
  return p;
}

Pose fury(const Moment& m) {
  Pose p;
  p.face = Face::Angry;
  p.redness = 0.5 + 0.3 * std::fabs(m.s);
  p.armNear = {35 + 8 * m.s, 160 + 10 * m.s};
  p.armFar = {35 - 8 * m.s, 160 - 10 * m.s};
  p.legNear = p.legFar = {4, 2};
  p.stepNear = std::max(0.0, m.s) * 5;
  // Only the near foot stamps; the other stays down through the whole cycle.
  p.hipHeight = 53 + std::fabs(m.s);
  return p;
}

// Seated in profile, the thighs forward and the shins down.
Pose seated(const Moment& m, double seat) {
  Pose p;
  p.view = View::Side;
  p.hipHeight = seat;
  // The foot target is 2 units above the feet line. A seat of 30 puts it 25 forward and 28 down,
  // which gives a thigh at about 83 degrees and a shin at about 0.4, nearly upright.
  p.legNear = reach(25, seat - 2, 25, 25);
  p.legFar = reach(21, seat - 2, 25, 25);
  p.armNear = {35, 70};
  p.armFar = {30, 65};
  p.lean = 2 * m.s;
  return p;
}

Pose armsWeight(const Moment& m) {
  Pose p = standing(m);
  const double t = m.swing();
  p.armNear = p.armFar = {lerp(6, -4, t), lerp(6, -150, t)};
  // With eight cels to a cycle the strained face shows on cels 3 to 5, around the top of the lift.
  p.face = t > 0.6 ? Face::Effort : Face::Smile;
  return p;
}

Pose legsWeight(const Moment& m) {
  Pose p = seated(m, 38);
  const double t = m.swing();
  // Replaces the seated legs: the shin rises from 5 to 80 degrees, level with the thigh, so the
  // knee ends straight.
  p.legNear = p.legFar = {80, lerp(5, 80, t)};
  p.armNear = p.armFar = {10, 25};
  p.face = t > 0.6 ? Face::Effort : Face::Smile;
  return p;
}

Pose bike(const Moment& m) {
  Pose p;
  p.view = View::Side;
  p.hipHeight = 46;
  p.lean = 25;
  // The feet turn the pedals on a circle in front of and below the seat.
  p.legNear = reach(14 + 8 * m.c, 46 - 14 + 8 * m.s, 25, 25);
  // Opposite signs keep this foot half a turn from the other. At phase 0 the near foot is 22 units
  // ahead of the hip and the far one 6, both 32 below it.
  p.legFar = reach(14 - 8 * m.c, 46 - 14 - 8 * m.s, 25, 25);
  p.armNear = {62, 80};
  p.armFar = {58, 78};
  p.face = m.s > 0.5 ? Face::Effort : Face::Smile;
  return p;
}

Pose boxing(const Moment& m) {
  Pose p;
  p.view = View::Side;
  p.lean = 6;
  p.legNear = {15, 5};
  p.legFar = {-12, -12};
  const Limb guard{20, -150}, punch{85, 90};
  // One arm punches in each half of the cycle while the other holds the guard.
  const double nearPunch = std::max(0.0, m.s), farPunch = std::max(0.0, -m.s);
  p.armNear = {lerp(guard.upper, punch.upper, nearPunch),
               lerp(guard.lower, punch.lower, nearPunch)};
  p.armFar = {lerp(guard.upper, punch.upper, farPunch), lerp(guard.lower, punch.lower, farPunch)};
  p.face = Face::Effort;
  return p;
}

Pose hammer(const Moment& m) {
  Pose p;
  p.view = View::Side;
  const double t = m.swing();  // 0 overhead, 1 struck
  p.armNear = p.armFar = {lerp(165, 70, t), lerp(175, 80, t)};
  p.lean = lerp(-6, 22, t);
  p.legNear = {12, 4};
  p.legFar = {-10, -8};
  p.hipHeight = 53 - 3 * t;
  p.face = t > 0.5 ? Face::Effort : Face::Smile;
  return p;
}

Pose jump(const Moment& m) {
  Pose p = standing(m);
  // Airborne for the first half of the cycle only, rising up to 10 units; the second half stays on
  // the ground.
  const double air = std::max(0.0, m.s);
  p.hipHeight = 53 + 10 * air;
  p.stepNear = p.stepFar = 3 * air;
  p.legNear = p.legFar = {2, 2};
  p.armNear = p.armFar = {30 + 15 * m.c, 30 + 15 * m.c};
  return p;
}

Pose rock(const Moment& m) {
  Pose p;
  p.view = View::Back;
  p.armNear = {150 + 15 * m.s, 170};
  p.armFar = {150 - 15 * m.s, 170};
  p.legNear = {8, 2};
  p.legFar = {8, 2};
  p.stepNear = std::max(0.0, m.s) * 10;
  p.stepFar = std::max(0.0, -m.s) * 10;
  p.hipHeight = 53 + 3 * m.s;
  return p;
}

Pose bath(const Moment& m) {
  Pose p = standing(m);
  p.armNear = {120 + 30 * m.s, 150};
  p.armFar = {120 - 30 * m.s, 150};
  p.hipHeight = 53 + 3 * m.s;
  return p;
}

Pose dance(const Moment& m) {
  Pose p = standing(m);
  // Arms, hips, lean and head share one sine, so the whole body sways to the same side together.
  p.armNear = {90 + 60 * m.s, 120 + 40 * m.s};
  p.armFar = {90 - 60 * m.s, 120 - 40 * m.s};
  p.hipShift = 4 * m.s;
  p.lean = 8 * m.s;
  p.stepNear = 6 * std::max(0.0, m.s);
  p.stepFar = 6 * std::max(0.0, -m.s);
  p.headTurn = 0.5 * m.s;
  return p;
}

struct Animation {
  int celsPerCycle;  // 0: one cycle over the whole sheet
  std::function<Pose(const Moment&)> pose;
};

// Built once on first use and constant afterwards. Names must match exactly, including case.
const std::map<std::string, Animation>& animations() {
  static const std::map<std::string, Animation> table = {
      {"stand", {0, stand}},
      {"think", {0, think}},
      {"think_end", {0, thinkEnd}},
      {"walkS", {0, [](const Moment& m) { return walkFrontBack(m, View::Front); }}},
      {"walkN", {0, [](const Moment& m) { return walkFrontBack(m, View::Back); }}},
      {"walkE", {0, [](const Moment& m) { return stride(m, 25, 35, 22, 18); }}},
      {"fury", {4, fury}},
      {"sit", {0, [](const Moment& m) { return seated(m, 30); }}},
      {"relaxChair",
       {0,
        [](const Moment& m) {
          // Starts from the seated legs, then leans the torso back by about 25 degrees and closes
          // the eyes with the calm face.
          Pose p = seated(m, 34);
          p.lean = -25 + m.s;
          p.armNear = p.armFar = {-10, 30};
          p.face = Face::Calm;
          return p;
        }}},
      {"armsWeight", {8, armsWeight}},
      {"legsWeight", {8, legsWeight}},
      {"bike", {10, bike}},
      {"boxingRobot", {12, boxing}},
      {"hammer", {10, hammer}},
      {"jump", {0, jump}},
      {"rock", {16, rock}},
      {"runningTrack",
       {10,
        [](const Moment& m) {
          // The walking stride with wider swings and a deeper knee bend, plus a forward lean.
          Pose p = stride(m, 40, 70, 40, 80);
          p.lean = 8;
          p.face = Face::Effort;
          return p;
        }}},
      {"walkingTrack", {10, [](const Moment& m) { return stride(m, 25, 35, 22, 18); }}},
      {"bath", {9, bath}},
      {"dance", {12, dance}},
  };
  return table;
}

}  // namespace

Pose clientPose(const std::string& animation, int cel, int cels) {
  const auto found = animations().find(animation);
  if (found == animations().end()) throw std::runtime_error("no poses for " + animation);
  const Animation& a = found->second;
  // Sheets without a fixed cycle spread one cycle over all their cels; the lower limit of 1 keeps
  // the remainder below from dividing by zero.
  const int perCycle = a.celsPerCycle > 0 ? a.celsPerCycle : std::max(1, cels);
  Moment m;
  m.cel = cel;
  m.cels = cels;
  // The last cel stops one step short of a full turn, so the first cel does not appear twice when
  // looping. With eight cels per cycle, cel 6 is at 270 degrees and cel 8 is back at 0.
  const double phase = 2 * M_PI * static_cast<double>(cel % perCycle) / perCycle;
  m.s = std::sin(phase);
  m.c = std::cos(phase);
  return a.pose(m);
}

}  // namespace art

/*
 * Takes a passer along one straight path across the screen and draws it as an animated walker with
 * a shadow or as a body on two turning wheels. SetUp or SetUpClientLook has to run before the
 * first UpdateF, since they choose the side, load the pictures and lay the path. UpdateF steps the
 * animation, walks, and at the end of the path either turns the passer round or raises
 * finishedFlag. From then on Draw shows nothing, and PassersManager reads the flag to remove the
 * passer.
 */
#include "game/club/Passer.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Random.h"
#include "framework/util/StringUtils.h"
#include "game/club/ClubPictures.h"
#include "game/club/PassersManager.h"
#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kDefaultScreenWidth = 1024;

float ScreenWidth() {
  return static_cast<float>(gApp != nullptr ? gApp->GetWidth() : kDefaultScreenWidth);
}

// Reads a per-type table that may be shorter than the type index; a negative or too large index
// gives the fallback. The result is a copy, so a temporary can be passed as fallback.
template <class T>
T At(const std::vector<T>& list, std::int32_t index, T fallback) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size()
             ? list[static_cast<std::size_t>(index)]
             : fallback;
}

}  // namespace

Passer::Passer(std::int32_t type, bool noMirrorFlag) : noMirror(noMirrorFlag), typeIndex(type) {}

Passer::~Passer() = default;

void Passer::LoadWalkPictures(const std::string& right, const std::string& left) {
  // The order is fixed: Draw picks images[side], where side 0 walks right and side 1 walks left,
  // and expects the wheel at index 2. Clearing first keeps a second set-up from shifting those
  // places.
  images.clear();
  images.push_back(LoadClubPicture(right));
  images.push_back(LoadClubPicture(left));
}

void Passer::StartWalk(float startY, float endY) {
  const float right = ScreenWidth() + kOffscreen;
  const float left = -kOffscreen;
  // Side 0 ends at the right and side 1 at the left, both on the starting row; on a 1024 wide
  // screen the ends are x 1124 and x -100.
  endpoints = {right, startY, left, startY};
  x = side == 1 ? right : left;
  y = startY;
  pathX = {side == 1 ? left : right};
  pathY = {endY};
  finishedFlag = false;
  visible = true;
  shadow = LoadClubPicture(kShadowPicture);
}

bool Passer::SetUp(std::int32_t creation, const PassersManager& manager) {
  const std::vector<PasserType>& types = manager.types;
  // Checked before types is indexed, as the type number comes from the caller.
  if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= types.size()) return false;
  wheeled = types[static_cast<std::size_t>(typeIndex)].wheeled;
  side = RandRange(2);
  // A side holds one unfinished rider at a time, so a second rider tries the opposite side first.
  // This passer is not in the manager's list yet and cannot block itself.
  if (wheeled && manager.HasWheeledGoing(side)) {
    side = 1 - side;
    if (manager.HasWheeledGoing(side)) {
      // Both sides have a rider: this one walks, as a type without wheels drawn at random (the
      // same choice as drawing any type until one has no wheels, without the endless loop).
      wheeled = false;
      std::vector<std::int32_t> walkers;
      for (std::size_t i = 0; i < types.size(); ++i)
        if (!types[i].wheeled) walkers.push_back(static_cast<std::int32_t>(i));
      if (walkers.empty()) {
        ReportDataProblem("passer.json: no passer type without wheels; the passer is dropped");
        return false;
      }
      typeIndex =
          walkers[static_cast<std::size_t>(RandRange(static_cast<std::uint32_t>(walkers.size())))];
    }
  }
  // Bound after the possible switch to a walker, so size, speed and pictures below all come from
  // the type finally chosen.
  const PasserType& type = types[static_cast<std::size_t>(typeIndex)];
  scale = static_cast<float>(type.scale);
  speed = static_cast<float>(type.moveSpeed);
  moving = true;
  creationIndex = creation;
  LoadWalkPictures("data/" + type.imgRight, "data/" + type.imgLeft);
  cols = type.cols;
  rows = type.rows;
  if (wheeled) {
    // Appended after the two body pictures, which makes it images[2]. A rider's body is one whole
    // picture, hence the 1 x 1 grid.
    images.push_back(LoadClubPicture("data/" + type.wheelImg));
    cols = 1;
    rows = 1;
  }
  frameTimer = 0;
  animDelay = type.animDelay;
  if (wheeled) {
    const float row = side == 1 ? kRideY1 : kRideY0;
    StartWalk(row, row);
  } else {
    // Start and end rows are drawn separately, so a walker's path may slope, while a rider above
    // stays on one row.
    const float startY = RandFloat(5.0f) + 70.0f;
    StartWalk(startY, RandFloat(5.0f) + 70.0f);
  }
  const auto s = static_cast<std::size_t>(side);
  // Stored as x, y of the first wheel and then of the second, scaled here once because Draw adds
  // them directly to the scaled body's corner: an offset of 30 at scale 0.5 becomes 15.
  wheelOffsets = {
      static_cast<float>(type.wheel1[s].x) * scale, static_cast<float>(type.wheel1[s].y) * scale,
      static_cast<float>(type.wheel2[s].x) * scale, static_cast<float>(type.wheel2[s].y) * scale};
  offsetX = TruncFloat(static_cast<float>(type.body[s].x) * scale);
  offsetY = TruncFloat(static_cast<float>(type.body[s].y) * scale);
  width = TruncFloat(static_cast<float>(type.body[s].w) * scale);
  height = TruncFloat(static_cast<float>(type.body[s].h) * scale);
  return true;
}

// Needs no passer type, so typeIndex is not used. Missing settings leave speed 0, an empty
// rectangle and a 1 x 1 grid instead of stopping the set-up.
void Passer::SetUpClientLook(std::int32_t creation, std::int32_t type) {
  clientType = type;
  scale = kClientLookScale;
  clientLook = true;
  wheeled = false;
  side = RandRange(2);
  creationIndex = creation;
  const TXML_params* params = TInstances::Instance().Params;
  speed = params != nullptr ? At(params->moveSpeed, type, 0.0f) : 0.0f;
  moving = true;
  // Three animations each supply a part: walkE the picture name, walkS the grid, walkW the
  // rectangle and the frame delay.
  const TXML_params::ClientAnim* east = params ? params->ClientAnimation("walkE") : nullptr;
  const TXML_params::ClientAnim* south = params ? params->ClientAnimation("walkS") : nullptr;
  const TXML_params::ClientAnim* west = params ? params->ClientAnimation("walkW") : nullptr;
  // Client types count from 0 but their folders from 1: type 0 reads from data/client_1_e/.
  const std::string picture = StrFormat("data/client_%d_", type + 1) + "e/" +
                              (east != nullptr ? At(east->img, type, std::string()) : "");
  // Both sides get the east picture; Draw mirrors it for side 1.
  LoadWalkPictures(picture, picture);
  rows = south != nullptr ? At(south->row, type, 1) : 1;
  cols = south != nullptr ? At(south->col, type, 1) : 1;
  const TXML_params::Rect rect =
      west != nullptr ? At(west->rect, type, TXML_params::Rect{}) : TXML_params::Rect{};
  offsetX = TruncFloat(static_cast<float>(rect.x) * scale);
  offsetY = TruncFloat(static_cast<float>(rect.y) * scale);
  width = TruncFloat(static_cast<float>(rect.w) * scale);
  height = TruncFloat(static_cast<float>(rect.h) * scale);
  animDelay = west != nullptr ? At(west->delay, type, 0) : 0;
  frameTimer = 0;
  const float startY = RandFloat(5.0f) + 70.0f;
  StartWalk(startY, RandFloat(5.0f) + 70.0f);
}

void Passer::UpdateF(float step) {
  frameTimer += 1;
  // The timer has to exceed the scaled delay: with factor 1 and a delay of 3 the frame changes on
  // every fourth tick.
  if (TInstances::Instance().FrameFactor * static_cast<float>(animDelay) <
      static_cast<float>(frameTimer)) {
    frameTimer = 0;
    if (!wheeled) {
      // Frames run through the whole grid and wrap, so 5 x 2 cels go from 9 back to 0. An empty
      // grid stays on frame 0.
      const std::int64_t cells = static_cast<std::int64_t>(rows) * cols;
      frame = cells > 0 && frame + 1 < cells ? frame + 1 : 0;
    } else {
      // The direction is read from the waypoint still ahead, so the wheels turn the opposite way
      // on a trip to the left.
      const bool goingRight = !pathX.empty() && x < pathX.front();
      wheelAngle += goingRight ? -kWheelStep : kWheelStep;
    }
  }
  Walk(step);
  if (moving) return;
  if (!turnBack) {
    finishedFlag = true;
    return;
  }
  side = 1 - side;
  moving = true;
  // The index selects the x of the new side's end: after a trip on side 0, side becomes 1 and
  // endpoints[2] and [3] lead back to the left. turnBack stays set here, so such a passer keeps
  // crossing instead of finishing.
  const auto end = static_cast<std::size_t>(side) * 2;
  pathX = {endpoints[end]};
  pathY = {endpoints[end + 1]};
}

void Passer::Draw(Graphics& g) {
  if (finishedFlag || !visible) return;
  float left = 0.0f;
  float top = 0.0f;
  FootToTopLeft(left, top);
  PlumoImage* picture = static_cast<std::size_t>(side) < images.size()
                            ? images[static_cast<std::size_t>(side)].Get()
                            : nullptr;
  if (wheeled) {
    DrawCel(g, picture, left, top, 0, 0.0f, 1, 1);
    PlumoImage* wheel = images.size() > 2 ? images[2].Get() : nullptr;
    DrawCel(g, wheel, left + wheelOffsets[0], top + wheelOffsets[1], 0, wheelAngle, 1, 1);
    DrawCel(g, wheel, left + wheelOffsets[2], top + wheelOffsets[3], 0, wheelAngle, 1, 1);
    return;
  }
  if (PlumoImage* foot = shadow.Get()) {
    // DrawCel expects a top left corner, so half the scaled size is taken off to centre the shadow
    // on the foot point: 100 wide at scale 0.5 moves it 25 left.
    const float w = static_cast<float>(foot->GetWidth()) * scale / 2.0f;
    const float h = static_cast<float>(foot->GetHeight()) * scale / 2.0f;
    DrawCel(g, foot, x - w, y - h, 0, 0.0f, 1, 1);
  }
  // Set around this one call, so the shadow and the wheels are drawn without the flip.
  mirrored = side == 1;
  DrawCel(g, picture, left, top, frame, 0.0f, cols, rows);
  mirrored = false;
}

void Passer::DrawCel(Graphics& g, PlumoImage* picture, float px, float py, std::int32_t cel,
                     float angle, std::int32_t gridCols, std::int32_t gridRows) {
  if (picture == nullptr || gridCols < 1 || gridRows < 1 || cel < 0) return;
  // Cels are numbered row by row: cel 7 in 5 columns is row 1, column 2.
  const std::int32_t row = cel / gridCols;
  const std::int32_t column = cel % gridCols;
  if (row >= gridRows) return;
  const std::int32_t cellWidth = picture->GetWidth() / gridCols;
  const std::int32_t cellHeight = picture->GetHeight() / gridRows;
  // A picture smaller than its grid divides down to cells of size 0, which leave nothing to draw.
  if (cellWidth < 1 || cellHeight < 1) return;
  Transform transform;
  transform.Scale(scale, scale);
  if (mirrored && !noMirror) transform.Scale(-1.0f, 1.0f);
  transform.RotateRad(angle);
  const Rect src(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
  // px and py mean the cell's top left corner, so half the scaled cell is added to reach its
  // middle: a 100 wide cell at scale 0.65 adds 32.5. This keeps mirroring and rotation from moving
  // the picture away.
  g.DrawImageTransform(picture, transform, src,
                       px + std::fabs(static_cast<float>(cellWidth) * scale / 2.0f),
                       py + std::fabs(static_cast<float>(cellHeight) * scale / 2.0f));
}

}  // namespace Plumo

/*
 * Plans walking routes between devices and turns them into waypoints for bodies. Build runs
 * PlanRoute for each ordered pair of devices and stores the results in routes; the Add methods
 * read them back through GetRoute and append them to a body's path, along with exit, spot or home
 * points. PlanRoute goes from corner to corner of the blocking devices until nothing blocks the
 * straight line to the goal. The routes are a snapshot: when devices move, they stay as they were
 * until Build runs again.
 */
#include "game/club/GameGraph.h"

#include <cmath>
#include <cstdlib>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/DeviceSystem.h"
#include "game/club/Staff.h"
#include "game/club/TBody.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"

namespace Plumo {

namespace {

// The start of the nearest-corner search: a corner this far or farther is never kept.
constexpr std::int32_t kNoCorner = 999999;
constexpr std::int32_t kScreenWidth = 1024;

Point WalkPoint(const TDevice& device) {
  return Point(TruncFloat(device.walkPointX), TruncFloat(device.walkPointY));
}

// The two diagonals of a device's rectangle, pulled in by one or two pixels.
struct Diagonals {
  Point a1, a2, b1, b2;
};

// The rectangle's own corners, which FindCornerPoint returns, lie just outside these lines, so
// walking along a device's edge does not count as crossing it. A device at (100, 200) sized 50 by
// 40 gives (101, 201)-(148, 238) and (101, 239)-(148, 202).
Diagonals ShrunkDiagonals(const TDevice& device) {
  const std::int32_t x = TruncFloat(device.x), y = TruncFloat(device.y);
  const std::int32_t w = device.width, h = device.height;
  return {Point(x + 1, y + 1), Point(x + w - 2, y + h - 2), Point(x + 1, y + h - 1),
          Point(x + w - 2, y + 2)};
}

// Tests the straight line from c to b against each device, the two the route joins included; the
// list must hold no null.
std::vector<const TDevice*> Blockers(Point b, Point c, const std::vector<TDevice*>& devices) {
  std::vector<const TDevice*> out;
  for (const TDevice* device : devices) {
    const Diagonals d = ShrunkDiagonals(*device);
    if (SegmentsCross(b, c, d.a1, d.a2) || SegmentsCross(b, c, d.b1, d.b2)) out.push_back(device);
  }
  return out;
}

void Append(TBody& body, float px, float py) {
  body.pathX.push_back(px);
  body.pathY.push_back(py);
}

void ClearPath(TBody& body) {
  body.pathX.clear();
  body.pathY.clear();
}

}  // namespace

bool SegmentsCross(Point p1, Point p2, Point p3, Point p4) {
  const auto f = [](std::int32_t v) { return static_cast<float>(v); };
  // The line through p3 and p4 as ax + by + c = 0. The product is negative only when p1 and p2 lie
  // strictly on opposite sides: for (0, 0)-(10, 10) against (0, 10)-(10, 0) the values are -100
  // and 100. The second half asks the same of p3 and p4 against p1-p2.
  const float a = f(p3.y) - f(p4.y);
  const float b = f(p4.x) - f(p3.x);
  const float c = -(f(p3.y) * b + f(p3.x) * a);
  const float s1 = (a * f(p2.x) + b * f(p2.y) + c) * (a * f(p1.x) + b * f(p1.y) + c);
  if (s1 >= 0.0f) return false;
  const float a2 = f(p1.y) - f(p2.y);
  const float b2 = f(p2.x) - f(p1.x);
  const float c2 = -(f(p1.y) * b2 + f(p1.x) * a2);
  const float s2 = (a2 * f(p4.x) + b2 * f(p4.y) + c2) * (a2 * f(p3.x) + b2 * f(p3.y) + c2);
  return s2 < 0.0f;
}

std::optional<Point> FindCornerPoint(Point b, Point c,
                                     const std::vector<const TDevice*>& blockers) {
  std::vector<Point> corners;
  for (const TDevice* device : blockers) {
    const std::int32_t x = TruncFloat(device->x), y = TruncFloat(device->y);
    corners.insert(corners.end(),
                   {Point(x, y), Point(x + device->width, y), Point(x, y + device->height),
                    Point(x + device->width, y + device->height)});
  }
  const bool mostlyVertical =
      std::llabs(std::int64_t{c.x} - b.x) < std::llabs(std::int64_t{c.y} - b.y);
  const bool headingUp = c.y >= b.y;
  const bool headingRight = c.x < b.x;
  const auto pass = [&](bool vertical) -> std::optional<Point> {
    std::int64_t best = kNoCorner;
    std::optional<Point> kept;
    for (const Point& k : corners) {
      // Skips corners that bring no progress along the tested axis. A corner equal to c is dropped
      // in both passes, so the route cannot stand still on the corner it has just reached.
      if (vertical ? k.y == c.y : k.x == c.x) continue;
      if (headingUp && k.y > c.y) continue;
      if (headingRight && k.x < c.x) continue;
      const double dx = static_cast<double>(k.x) - c.x;
      const double dy = static_cast<double>(k.y) - c.y;
      const auto distance = static_cast<std::int64_t>(std::sqrt(dy * dy + dx * dx));
      if (distance < best) {
        best = distance;
        kept = k;
      }
    }
    return kept;
  };
  std::optional<Point> kept = pass(mostlyVertical);
  // The first pass may reject every corner for sharing c's coordinate on the main axis; this one
  // filters on the other axis instead.
  if (!kept) kept = pass(!mostlyVertical);
  return kept;
}

GameGraph::Route PlanRoute(Point a, Point b, const std::vector<TDevice*>& devices) {
  GameGraph::Route route{a};
  Point c = a;
  // c is the last point of the route here. When a equals b the loop is skipped and the route is
  // the single point a.
  while (!(c == b)) {
    const std::vector<const TDevice*> blockers = Blockers(b, c, devices);
    if (blockers.empty()) {
      c = b;
      route.push_back(b);
      continue;
    }
    const std::optional<Point> corner = FindCornerPoint(b, c, blockers);
    if (!corner) return {a, b};  // no way round: walk straight
    c = route.back() == b ? b : *corner;
    route.push_back(c);
    // Taking the nearest corner each time can lead round in circles; the limit ends such a loop.
    if (route.size() > GameGraph::kMaxRoutePoints) return {a, b};
  }
  return route;
}

void GameGraph::Build() {
  if (game != nullptr && game->deviceSystem != nullptr) Build(game->deviceSystem->devices);
}

void GameGraph::Build(const std::vector<TDevice*>& devices) {
  for (const TDevice* from : devices) {
    auto table = std::make_unique<RouteTable>();
    for (const TDevice* to : devices) {
      if (to == from) continue;
      (*table)[to] = PlanRoute(WalkPoint(*from), WalkPoint(*to), devices);
    }
    routes[from] = std::move(table);
  }
}

GameGraph::Route GameGraph::GetRoute(const TDevice* from, const TDevice* to) {
  // Indexing adds missing entries, even for a null key, and the new table is filled in at once, so
  // DrawDebug can dereference each table.
  std::unique_ptr<RouteTable>& table = routes[from];
  if (!table) table = std::make_unique<RouteTable>();
  return (*table)[to];
}

TDevice* GameGraph::PseudoExit() const {
  if (game == nullptr || game->deviceSystem == nullptr) return nullptr;
  return game->deviceSystem->FindDeviceOfKind(DeviceSystem::kTypePseudoExit);
}

void GameGraph::AppendRoute(TBody* body, const TDevice* from, const TDevice* to) {
  for (const Point& p : GetRoute(from, to))
    Append(*body, static_cast<float>(p.x), static_cast<float>(p.y));
}

void GameGraph::AddEntryRoute(TBody* body, TDevice* device) {
  if (body == nullptr || device == nullptr || game == nullptr) return;
  Append(*body, game->exitX, game->exitY);
  // Without a pseudo exit this adds nothing, and the path leads straight from the exit point to
  // the spot.
  AppendRoute(body, PseudoExit(), device);
  Append(*body, device->spot1X, device->spot1Y);
}

void GameGraph::AddExitRoute(TBody* body, TDevice* device) {
  if (body == nullptr || device == nullptr || game == nullptr) return;
  AppendRoute(body, device, PseudoExit());
  Append(*body, game->exitX, game->exitY);
}

void GameGraph::AddStaffRoute(Staff* staff, TDevice* from, TDevice* to) {
  if (staff == nullptr) return;
  TBody& body = staff->body;
  // The old target must be let go before targetDevice is overwritten below, or it would keep its
  // staffComing flag and its staff link.
  if (body.moving) {
    ClearPath(body);
    if (staff->targetDevice != nullptr) staff->targetDevice->staffComing = false;
  }
  if (staff->targetDevice != nullptr) staff->targetDevice->staff = nullptr;
  staff->targetDevice = to;

  const Route route = GetRoute(from, to);
  const bool fromPlace = from != nullptr && from->typeId == DeviceSystem::kTypeStaffPlace;
  for (std::size_t i = 0; i < route.size(); ++i) {
    // From the staff place the path starts at this member's own home point, which replaces the
    // place's shared walking point.
    if (i == 0 && fromPlace && route.size() >= 2)
      Append(body, staff->homeX, staff->homeY);
    else
      Append(body, static_cast<float>(route[i].x), static_cast<float>(route[i].y));
  }
  // Robots skip the planned route: their path is cleared down to one point, home or the device's
  // walking point.
  const bool robot = staff->isRobotTrainer || staff->isRobotFixer;
  if (to != nullptr && to->typeId == DeviceSystem::kTypeStaffPlace) {
    if (robot) ClearPath(body);
    Append(body, staff->homeX, staff->homeY);
  } else if (robot && to != nullptr) {
    ClearPath(body);
    Append(body, to->walkPointX, to->walkPointY);
  }
}

void GameGraph::DrawDebug(Graphics& g) {
  g.PushState();
  g.SetColor(Color(23, 45, 67));
  for (const auto& [from, table] : routes) {
    for (const auto& [to, route] : *table)
      for (std::size_t i = 1; i < route.size(); ++i)
        g.DrawLine(route[i - 1].x, route[i - 1].y, route[i].x, route[i].y);
  }
  g.SetColor(Color(255, 255, 255));
  if (game != nullptr && game->deviceSystem != nullptr) {
    for (const TDevice* device : game->deviceSystem->devices) {
      const Diagonals d = ShrunkDiagonals(*device);
      g.DrawLine(d.a1.x, d.a1.y, d.a2.x, d.a2.y);
      g.DrawLine(d.b1.x, d.b1.y, d.b2.x, d.b2.y);
    }
  }
  g.SetColor(Color(0, 0, 0));
  for (const std::int32_t y : {50, 300}) g.DrawLine(0, y, kScreenWidth, y);
  g.PopState();
}

}  // namespace Plumo

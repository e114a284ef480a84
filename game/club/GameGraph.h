// The level's walking graph: for every ordered pair of devices placed when the level is built, a
// route of integer points from the first device's walking point around the devices in the way to
// the second's. Bodies take their waypoints from these cached routes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/widgets/Point.h"

class TGame;

namespace Plumo {

class Graphics;
class Staff;
class TBody;
class TDevice;

class GameGraph {
 public:
  using Route = std::vector<Point>;
  using RouteTable = std::map<const TDevice*, Route>;
  // More points than this and a route becomes the straight [A, B].
  static constexpr std::size_t kMaxRoutePoints = 50;

  GameGraph() = default;
  ~GameGraph() { Clear(); }
  GameGraph(const GameGraph&) = delete;
  GameGraph& operator=(const GameGraph&) = delete;

  // Routes for every ordered pair of the level's devices.
  void Build();
  // The same over a given device list.
  void Build(const std::vector<TDevice*>& devices);
  // routes[from][to]; a device without a table, or a missing destination, gets an empty route.
  Route GetRoute(const TDevice* from, const TDevice* to);
  // Exit point, the route from the pseudo exit to the device, the device's client spot.
  void AddEntryRoute(TBody* body, TDevice* device);
  // The route from the device to the pseudo exit, then the exit point; nothing for null.
  void AddExitRoute(TBody* body, TDevice* device);
  // The staff member's waypoints from one device to the other.
  void AddStaffRoute(Staff* staff, TDevice* from, TDevice* to);
  void Clear() { routes.clear(); }
  void DrawDebug(Graphics& g);

  TGame* game = nullptr;
  std::map<const TDevice*, std::unique_ptr<RouteTable>> routes;

 private:
  TDevice* PseudoExit() const;
  void AppendRoute(TBody* body, const TDevice* from, const TDevice* to);
};

// The segment p1-p2 crosses p3-p4; touching or collinear segments do not.
bool SegmentsCross(Point p1, Point p2, Point p3, Point p4);
// The corner of a blocker to walk to next from c toward b; none when every corner is skipped.
std::optional<Point> FindCornerPoint(Point b, Point c, const std::vector<const TDevice*>& blockers);
// The route from a to b around the devices, at most kMaxRoutePoints points, else [a, b].
GameGraph::Route PlanRoute(Point a, Point b, const std::vector<TDevice*>& devices);

}  // namespace Plumo

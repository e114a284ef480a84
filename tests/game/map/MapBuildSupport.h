// The fixture of the map's construction and drawing tests: eight stages of eight levels in the
// settings, and map files with points at chosen places.
#pragma once

#include <string>
#include <vector>

#include "game/data/TXML_params.h"
#include "tests/game/map/MapScreenSupport.h"

namespace maptest {

// A map file whose story points stand at the given places, with the small map's other lists.
inline std::string mapWithPoints(const std::vector<std::pair<int, int>>& points) {
  std::string list;
  for (std::size_t i = 0; i < points.size(); ++i) {
    list += (i ? "," : "") + ("\"" + std::to_string(i) + "\": [" + std::to_string(points[i].first) +
                              ", " + std::to_string(points[i].second) + ", 1]");
  }
  std::string json = smallMapJson();
  const std::size_t from = json.find("\"storyPoints\"");
  const std::size_t to = json.find("\"relaxPoints\"");
  return json.substr(0, from) + "\"storyPoints\": {" + list + "},\n    " + json.substr(to);
}

// The game's flight settings: without them a flight never ends.
inline void useGameFlights(Plumo::TXML_params& params) {
  params.flightN = 0.8;
  params.flightF = 10.0;
  params.flightR = 50.0;
}

// Hears the map's own actor close.
struct ClosedLog : GameTheater::StageListener {
  void OnActorClosed(std::wstring name, std::int32_t result) override {
    closed.push_back(std::string(name.begin(), name.end()) + "," + std::to_string(result));
  }
  std::vector<std::string> closed;
};

class MapBuildTest : public MapScreenTest {
 protected:
  GameTheater::Stage& stage() { return GameTheater::Stage::Instance(); }
  // The Stage's actors, bottom first.
  std::vector<std::string> actorNames() {
    std::vector<std::string> names;
    for (const GameTheater::StageActor& a : stage().GetActors()) {
      const std::wstring name = a.GetName();
      names.emplace_back(name.begin(), name.end());
    }
    return names;
  }
  // Shows a new map as the Stage's actor "Map", its closing heard by mLog.
  ProbeMap* showMap() {
    auto* map = new ProbeMap();
    stage().ShowActor(L"Map", map, &mLog, true, GameTheater::Stage::kNoTransition);
    return map;
  }

  void SetUp() override {
    MapScreenTest::SetUp();
    for (int stage = 0; stage < 8; ++stage)
      mParams.levels.push_back({stage * 8 + 1, stage * 8 + 8});
    Plumo::TInstances::Instance().Params = &mParams;
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }

  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
  ClosedLog mLog;
};

}  // namespace maptest

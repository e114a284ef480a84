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

class MapBuildTest : public MapScreenTest {
 protected:
  void SetUp() override {
    MapScreenTest::SetUp();
    for (int stage = 0; stage < 8; ++stage)
      mParams.levels.push_back({stage * 8 + 1, stage * 8 + 8});
    Plumo::TInstances::Instance().Params = &mParams;
    GameTheater::Stage::Instance().RequestedLevel = GameTheater::Stage::kNoRequestedLevel;
  }

  Plumo::TXML_params mParams{Plumo::TXML_params::NoLoad{}};
};

}  // namespace maptest

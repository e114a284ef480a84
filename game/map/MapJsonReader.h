// Reads the map file: parses it first, so that a broken file changes nothing, then fills a
// map layout section by section for the current game mode. Values of the wrong kind are
// reported and read as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/data/Levels_Manager.h"
#include "game/map/MapLayout.h"

namespace Plumo {

class JsonDocument;
class SharedImageCache;

struct MapReadContext {
  GameMode mode = GameMode::Classic;
  // The profile's "Level", which opens survival points.
  std::int32_t profileLevel = 1;
  // The rival's name of a story point's name number; empty text when unset.
  std::function<std::wstring(std::int32_t)> storyName;
  // Pictures come from here; without a cache every picture stays empty.
  SharedImageCache* images = nullptr;
};

class MapJsonReader {
 public:
  static constexpr const wchar_t* kFile = L"\\data\\properties\\map.json";
  static constexpr const char* kFileName = "map.json";

  explicit MapJsonReader(MapReadContext context);
  ~MapJsonReader();
  MapJsonReader(const MapJsonReader&) = delete;
  MapJsonReader& operator=(const MapJsonReader&) = delete;

  // False when the text is not JSON.
  bool Parse(const char* text, std::size_t size);
  // False when the file is missing, unreadable or not JSON.
  bool ParseFile(const std::wstring& path);
  // Fills the layout from the parsed "Map"; false, changing nothing, when it is absent.
  bool Apply(MapLayout& layout) const;

  // A picture name the map may turn into a path: letters, digits, "_" and "-".
  static bool IsSafeName(const std::string& name);

 private:
  MapReadContext mContext;
  std::unique_ptr<JsonDocument> mDocument;
};

}  // namespace Plumo

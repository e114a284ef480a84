// The map's side of its data file: reading it at construction, from memory, and again on F4.
#include "engine/core/KMiscTools.h"
#include "engine/window/KKeys.h"
#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/properties/PlumoProperties.h"
#include "game/data/DataLog.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/map/Map.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kReloadKey = K_KEY_F1 + 3;  // F4

// The path lives in a function-local static, so it is built on first use; while it is empty
// MapFilePath uses the data folder.
std::wstring& FileForTests() {
  static std::wstring path;
  return path;
}

std::wstring MapFilePath() {
  if (!FileForTests().empty()) return FileForTests();
  return std::wstring(KMiscTools::getWideDataPath()) + MapJsonReader::kFile;
}

}  // namespace

void Map::SetFileForTests(std::wstring path) { FileForTests() = std::move(path); }

// Built anew for each read, so a reload sees the current mode and profile level. Without an app
// the story names come back empty and the image cache is null, which the reader accepts.
MapReadContext Map::ReadContext() const {
  MapReadContext context;
  context.mode = static_cast<GameMode>(Levels_Manager::Instance().GetMode());
  context.profileLevel = GamePlay::Profile::Instance().GetInteger(L"Level", 1);
  context.storyName = [](std::int32_t number) {
    PlumoProperties* properties = gApp ? gApp->GetDefaultProperties() : nullptr;
    if (properties == nullptr) return std::wstring();
    return properties->GetString(L"IDS_MAP_STORY_NAME_" + std::to_wstring(number));
  };
  context.images = gApp ? gApp->GetSharedImageCache() : nullptr;
  return context;
}

// The relax states are loaded after the lists they belong to have been refilled. If the document
// has no usable map object, nothing is touched.
void Map::ApplyJSON(const MapJsonReader& reader) {
  if (!reader.Apply(*this)) return;
  if (Levels_Manager::Instance().IsRelax()) LoadRelaxStageStates();
}

// A file that cannot be parsed throws here, whereas ReloadJSON logs it and carries on.
void Map::LoadJSON() {
  MapJsonReader reader(ReadContext());
  if (!reader.ParseFile(MapFilePath())) {
    throw cantLoadFile();
  }
  ApplyJSON(reader);
}

void Map::LoadJSON(const char* text, std::size_t size) {
  MapJsonReader reader(ReadContext());
  if (!reader.Parse(text, size)) throw cantLoadFile();
  ApplyJSON(reader);
}

void Map::ReloadJSON() {
  MapJsonReader reader(ReadContext());
  // Parsing comes before any change to the map, which is why a failed reload can keep the old
  // data.
  if (!reader.ParseFile(MapFilePath())) {
    GameLog("Map: map.json could not be read again; the map keeps its data");
    return;
  }
  ApplyJSON(reader);
  // Reading replaces the point objects, so their values must be loaded again. The hover and item
  // numbers are reset because they may lie outside the new lists.
  LoadPointsValues();
  mHoverPoint = -1;
  mHoverRelaxStage = -1;
  mInfoItem = -1;
  mInfoLastIcon = -1;
  DismissPopup();
  mInfoShown = false;
}

void Map::KeyDown(std::int32_t key) {
  if (key == kReloadKey) {
    if (TInstances::Instance().DebugKeys) ReloadJSON();
  } else if (key == K_KEY_ESCAPE) {
    // Only while the button could be pressed: not during an award or a tutorial's opening.
    if (mMainMenuButton != nullptr && !mMainMenuButton->mDisabled) {
      ButtonDepress(kMainMenuButtonId);
    }
  }
}

}  // namespace Plumo

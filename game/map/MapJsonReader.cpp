/*
 * Fills a MapLayout from the map's JSON document. Parse or ParseFile must succeed first; Apply
 * then finds the "Map" object and hands its sections one by one to a Filler, which writes into the
 * layout it was given. An absent section leaves its lists as they were, while a present one clears
 * them before refilling, so a second read does not add to the first. A wrongly typed member does
 * not stop the read. The game mode decides which point section is used, and pictures come from the
 * image cache in the context.
 */
#include "game/map/MapJsonReader.h"

#include <string>
#include <utility>

#include "framework/images/SharedImageCache.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"

namespace Plumo {

namespace {

using Node = JsonDocument::Node;

constexpr char kPointFolder[] = "data/map/gui/map/stage_points/";
constexpr char kRewardFolder[] = "data/map/gui/map/stage_points/rewards/";
constexpr char kTitleFolder[] = "data/map/gui/map/stage_titles/";
constexpr char kFogFolder[] = "data/map/gui/map/stage_war_fog/";
constexpr char kHumanFolder[] = "data/map/gui/map/stage_humans/";
constexpr char kDefaultFog[] = "stage1_dark1";
constexpr char kDefaultHappy[] = "stage1_live1_1";
constexpr char kDefaultSad[] = "stage1_live1";
// Within a fog stage the member numbered "3" is the cover: it goes to mStageCovers instead of the
// stage's own pieces.
constexpr std::int32_t kCoverPiece = 3;
constexpr std::int32_t kLevelsPerSurvivalPoint = 8;

// Settings keys with their defaults; the second group is read and not used.
struct IntSetting {
  const char* key;
  std::int32_t fallback;
};
constexpr IntSetting kUnusedSettings[] = {
    {"listBgX", 512},        {"listBgY", 0},
    {"listX", 544},          {"listY", 0},
    {"mainMenuBtnX", 50},    {"mainMenuBtnY", 710},
    {"startPicX", 6},        {"startPicY", 10},
    {"startPicWidth", 180},  {"startPicHeight", 46},
    {"room3_x", 350},        {"room3_y", 535},
    {"room3_picX", 3},       {"room3_picY", 11},
    {"room3_picWidth", 123}, {"room3_picHeight", 42},
};

// The order is fixed by Map::DrawPointTexts, which asks for line n as entry n - 1. Moving an entry
// moves a different text.
const Point kInfoTextOffsets[MapLayout::kInfoTextOffsetCount] = {
    {140, 12}, {109, 40},  {185, 40},  {110, 64},  {208, 64},  {111, 88},
    {208, 88}, {115, 112}, {198, 112}, {176, 133}, {103, 133}, {140, 55},
};

// Calls visit(number, member) for the members "0" .. "n - 1" that exist, n the member count.
template <typename Visit>
void ForEachNumbered(const Node& object, Visit visit) {
  // The count also bounds the numbers tried, so numbering should start at 0 without gaps: members
  // "0", "1" and "5" make three, and only 0 and 1 are visited. Visits go by number, not by order
  // in the file.
  const std::uint32_t count = object.MemberCount();
  for (std::uint32_t n = 0; n < count; ++n) {
    const Node member = object[std::to_string(n)];
    if (member.Exists()) visit(static_cast<std::int32_t>(n), member);
  }
}

Point ReadPair(const Node& pair) { return Point(pair.At(0).Int(0), pair.At(1).Int(0)); }

// Hands ok back so that a caller can report and leave in a single condition. The message carries
// the node's path to show where in the file the problem is.
bool CheckKind(const Node& node, bool ok, const std::string& wanted) {
  if (!ok)
    ReportDataProblem(std::string(MapJsonReader::kFileName) + ": " + node.Path() + ": not " +
                      wanted + ", skipped");
  return ok;
}

// The defaults apply key by key: a rectangle with only its X given keeps that X and takes 11, 123
// and 42 for the rest.
Rect ReadRect(const Node& settings, const std::string& prefix) {
  return Rect(settings[prefix + "X"].Int(3), settings[prefix + "Y"].Int(11),
              settings[prefix + "W"].Int(123), settings[prefix + "H"].Int(42));
}

Point ReadCoords(const Node& settings, const std::string& prefix) {
  return Point(settings[prefix + "X"].Int(350), settings[prefix + "Y"].Int(535));
}

// Holds references to the context and the layout, so it must not outlive the Apply call that
// creates it.
class Filler {
 public:
  Filler(const MapReadContext& context, MapLayout& layout) : mContext(context), mLayout(layout) {}

  void Settings(const Node& settings) {
    if (!settings.Exists()) return;
    if (!CheckKind(settings, settings.IsObject(), "an object")) return;
    mLayout.mAwardRoomDeltaX = settings["awardRoomDeltaX"].Int(0);
    // The delay is kept at 0 or more and the steps at 1 or more, whatever the file says: -5
    // becomes 0 and 1.
    mLayout.mStarCounterDelay = std::max(0, settings["brandFreezeTime"].Int(100));
    mLayout.mStarCounterSteps = std::max(1, settings["brandCalcTime"].Int(100));
    mLayout.mAwardsButtonRect = ReadRect(settings, "awardsButtonRect");
    mLayout.mPlayButtonRect = ReadRect(settings, "playButtonRect");
    mLayout.mMainMenuButtonRect = ReadRect(settings, "mainMenuButtonRect");
    mLayout.mAwardsButtonCoords = ReadCoords(settings, "awardsButtonCoords");
    mLayout.mPlayButtonCoords = ReadCoords(settings, "playButtonCoords");
    mLayout.mMainMenuButtonCoords = ReadCoords(settings, "mainMenuButtonCoords");
    mLayout.mBackButtonCoords = ReadCoords(settings, "backFromAwardRoomCoords");
    for (const IntSetting& unused : kUnusedSettings) settings[unused.key].Int(unused.fallback);
  }

  // These values do not come from the file. They are set on each successful Apply, even when the
  // settings are absent, and the hide delay and near distance drive the information window.
  void FixedValues() {
    mLayout.mInfoWindowPos = Point(255, 70);
    for (std::size_t i = 0; i < MapLayout::kInfoTextOffsetCount; ++i) {
      mLayout.mInfoTextOffsets[i] = kInfoTextOffsets[i];
    }
    mLayout.mDirectionOffset = Point(33, 125);
    mLayout.mInfoHideDelay = 100;
    mLayout.mArrowAlpha = 255;
    mLayout.mInfoNearDistance = 60;
    // Two entries whatever the number of readings.
    mLayout.mIntroTimes = {2.0, 2.5};
  }

  // One point section; states by mode, the story name from the third number.
  void Points(const Node& section) {
    if (!section.Exists()) return;
    mLayout.mStagePoints.clear();
    const bool story = mContext.mode == GameMode::Classic;
    // Eight levels open one more survival point. Profile level 17 gives 2, so points 0, 1 and 2
    // are open; level 7 gives 0 and opens point 0 alone.
    const std::int32_t opened = mContext.profileLevel / kLevelsPerSurvivalPoint;
    ForEachNumbered(section, [&](std::int32_t n, const Node& member) {
      if (!CheckKind(member, member.IsArray(), "a point array")) return;
      const std::uint32_t size = member.ArraySize();
      std::int32_t values[3] = {0, 0, 1};
      // Fewer than three numbers: 0, 0, 1 follow them.
      for (std::uint32_t i = 0; i < 3; ++i) {
        // The padding starts after the numbers given, not at a fixed place: an empty array gives
        // 0, 0, 1, but [40] gives 40, 0, 0. The unsigned i - size is reached only when i is at
        // least size, so it cannot wrap.
        values[i] = i < size ? member.At(i).Int(0) : (i - size < 2 ? 0 : 1);
      }
      auto point = std::make_unique<MapStagePoint>();
      // This is the number in the file, which differs from the position in the list once an
      // earlier member has been skipped.
      point->mIndex = n;
      point->mX = values[0];
      point->mY = values[1];
      if (story) {
        point->mNameIndex = values[2];
        if (mContext.storyName) point->mRecordHolder = mContext.storyName(values[2]);
      } else {
        point->mNameIndex = MapStagePoint::kNoName;
        point->mRecordHolder = L"none";
        // Only Survival gets its states here. Those of Relax are loaded by Map::ApplyJSON after
        // the whole read.
        if (mContext.mode == GameMode::Survival) point->mState = opened >= n ? 1 : 0;
      }
      mLayout.mStagePoints.push_back(std::move(point));
    });
  }

  // A skipped member leaves no blank entry, so the pairs after it move up by one.
  void Pairs(const Node& section, std::vector<Point>& list) {
    if (!section.Exists()) return;
    list.clear();
    ForEachNumbered(section, [&](std::int32_t, const Node& member) {
      if (CheckKind(member, member.IsArray(), "a pair")) list.push_back(ReadPair(member));
    });
  }

  void Costs(const Node& section) {
    if (!section.Exists()) return;
    mLayout.mRelaxStageCosts.clear();
    // Unlike the other sections, a number without a member still takes its place, as 0.
    const std::uint32_t count = section.MemberCount();
    for (std::uint32_t n = 0; n < count; ++n) {
      mLayout.mRelaxStageCosts.push_back(section[std::to_string(n)].Int(0));
    }
  }

  // Pictures named by a numbered object of texts, one entry per member (empty when unsafe).
  void Pictures(const Node& section, const char* folder,
                std::initializer_list<std::pair<MapLayout::ImageList*, const char*>> lists) {
    if (!section.Exists()) return;
    for (const auto& [list, suffix] : lists) list->clear();
    ForEachNumbered(section, [&](std::int32_t, const Node& member) {
      const std::optional<std::string> name = member.OptText();
      if (!name) return;
      // The name is checked once, before the suffixes are added, so a bad one is reported once.
      // Every list still gets an empty picture for it, which keeps the lists the same length and
      // their indexes in step. A member that is not text adds to none of them.
      const bool safe = SafeName(member, *name);
      for (const auto& [list, suffix] : lists) {
        list->push_back(safe ? Picture(folder + *name + suffix) : MapImage());
      }
    });
  }

  void WarFog(const Node& section) {
    if (!section.Exists()) return;
    mLayout.mWarFog.clear();
    // The covers are one flat list across the stages. A stage without a cover adds nothing, so a
    // cover's index matches its stage only if the stages before it have exactly one each.
    mLayout.mStageCovers.clear();
    ForEachNumbered(section, [&](std::int32_t, const Node& stage) {
      if (!CheckKind(stage, stage.IsObject(), "an object")) return;
      MapLayout::FogList pieces;
      ForEachNumbered(stage, [&](std::int32_t number, const Node& member) {
        if (!CheckKind(member, member.IsObject(), "an object")) return;
        auto piece = std::make_unique<MapWarFogPiece>();
        piece->mImage = Picture(kFogFolder + NameOr(member["image"], kDefaultFog));
        const Point coords = ReadPair(member["coords"]);
        piece->mX = coords.x;
        piece->mY = coords.y;
        piece->mLevelOpened = member["levelOpened"].Int(0);
        (number == kCoverPiece ? mLayout.mStageCovers : pieces).push_back(std::move(piece));
      });
      // A stage without pieces still adds an empty list, keeping later stages at their index; a
      // stage that is not an object is skipped and adds none.
      mLayout.mWarFog.push_back(std::move(pieces));
    });
  }

  void Humans(const Node& section) {
    if (!section.Exists()) return;
    mLayout.mStageHumans.clear();
    ForEachNumbered(section, [&](std::int32_t, const Node& stage) {
      if (!CheckKind(stage, stage.IsObject(), "an object")) return;
      MapLayout::HumanList humans;
      ForEachNumbered(stage, [&](std::int32_t, const Node& member) {
        if (!CheckKind(member, member.IsObject(), "an object")) return;
        auto human = std::make_unique<MapStageHuman>();
        // Each person has a happy and a sad picture with separate coordinates. A missing name
        // falls back to the default picture, and missing coordinates become 0, 0.
        human->mHappyImage = Picture(kHumanFolder + NameOr(member["happy"], kDefaultHappy));
        human->mSadImage = Picture(kHumanFolder + NameOr(member["sad"], kDefaultSad));
        human->mWarFogIndex = member["warFogIndex"].Int(0);
        const Point happy = ReadPair(member["happy_coords"]);
        const Point sad = ReadPair(member["sad_coords"]);
        human->mHappyX = happy.x;
        human->mHappyY = happy.y;
        human->mSadX = sad.x;
        human->mSadY = sad.y;
        humans.push_back(std::move(human));
      });
      mLayout.mStageHumans.push_back(std::move(humans));
    });
  }

 private:
  static bool SafeName(const Node& node, const std::string& name) {
    if (MapJsonReader::IsSafeName(name)) return true;
    ReportDataProblem(std::string(MapJsonReader::kFileName) + ": " + node.Path() +
                      ": picture name refused");
    return false;
  }

  // The node's picture name, or the fallback when it is absent, of the wrong kind or unsafe.
  static std::string NameOr(const Node& node, const char* fallback) {
    const std::optional<std::string> name = node.OptText();
    return name && SafeName(node, *name) ? *name : std::string(fallback);
  }

  // Widening byte by byte is enough because the folders are plain ASCII and IsSafeName admits
  // nothing else. Without a cache the picture is empty, but the caller still adds its entry.
  MapImage Picture(const std::string& path) const {
    if (mContext.images == nullptr) return MapImage();
    return mContext.images->GetSharedImage(std::wstring(path.begin(), path.end()), std::wstring(),
                                           true);
  }

  const MapReadContext& mContext;
  MapLayout& mLayout;
};

}  // namespace

MapJsonReader::MapJsonReader(MapReadContext context)
    : mContext(std::move(context)), mDocument(std::make_unique<JsonDocument>(kFileName)) {}

MapJsonReader::~MapJsonReader() = default;

bool MapJsonReader::Parse(const char* text, std::size_t size) {
  return mDocument->Parse(text, size);
}

bool MapJsonReader::ParseFile(const std::wstring& path) { return mDocument->ParseFile(path); }

// Letters, digits, underscore and hyphen are accepted. Dots and slashes are not, so a name such as
// "../x" cannot lead out of its picture folder, and a name with an extension is refused as well.
bool MapJsonReader::IsSafeName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Returns false, with the layout untouched, when "Map" is absent or not an object. Past that point
// it returns true, even if some or all of the sections are missing.
bool MapJsonReader::Apply(MapLayout& layout) const {
  const Node map = mDocument->Root()["Map"];
  if (!map.Exists()) return false;
  if (!CheckKind(map, map.IsObject(), "an object")) return false;
  Filler fill(mContext, layout);
  fill.Settings(map["settings"]);
  fill.FixedValues();
  // Only the current mode's points are read. Blockers and costs belong to Relax, so in the other
  // modes those two lists stay as they were.
  switch (mContext.mode) {
    case GameMode::Classic:
      fill.Points(map["storyPoints"]);
      break;
    case GameMode::Relax:
      fill.Points(map["relaxPoints"]);
      fill.Pairs(map["stage_blocker_coords"], layout.mStageBlockerCoords);
      fill.Costs(map["relax_stage_costs"]);
      break;
    case GameMode::Survival:
      fill.Points(map["survivalPoints"]);
      break;
  }
  // One section feeds five lists: a member named "a" loads "a", "a_overed", "a_nextlevel" and so
  // on, all at the same index.
  fill.Pictures(map["stage_points"], kPointFolder,
                {{&layout.mStagePointImages, ""},
                 {&layout.mStagePointOverImages, "_overed"},
                 {&layout.mStagePointNextImages, "_nextlevel"},
                 {&layout.mStagePointNextOverImages, "_nextlevel_overed"},
                 {&layout.mStagePointIncompleteImages, "_incomplete"}});
  fill.Pictures(map["stage_rewards"], kRewardFolder, {{&layout.mStageRewardImages, ""}});
  fill.Pairs(map["stage_rewards_onPointOffset"], layout.mStageRewardOffsets);
  fill.Pictures(map["stage_titles"], kTitleFolder, {{&layout.mStageTitleImages, ""}});
  fill.Pairs(map["stage_titles_coords"], layout.mStageTitleCoords);
  fill.WarFog(map["stage_war_fog"]);
  fill.Humans(map["stage_humans"]);
  return true;
}

}  // namespace Plumo

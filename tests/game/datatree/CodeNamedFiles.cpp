/*
 * Gathers the paths and keys the game's code refers to, so that checks can hold them against the
 * assembled data tree. Wide path constants are turned into UTF-8, and those written the loaders'
 * way, with backslashes, also pass through treePath to become tree paths. codeNamedFiles starts
 * from the fixed start-up list and adds the engine's and devices' constants, the start-up folders
 * and the game tables, each entry tagged with its kind. The sound keys, advisor keys, bound ids
 * and system fonts stay separate, since they are not tree paths. The fixed tables are built on
 * first use and handed out by reference.
 */
#include "tests/game/datatree/CodeNamedFiles.h"

#include "engine/gl/KWindowGL.h"
#include "game/club/DeviceSystem.h"
#include "game/club/TDevice.h"
#include "game/data/TXML_params.h"
#include "game/data/levelsSystem.h"
#include "game/devices/bonus_ui/BonusLayouts.h"
#include "game/devices/catalogue/DeviceCatalogue.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/map/MapJsonReader.h"
#include "game/menus/main_menu/MenuItemLayout.h"
#include "game/results/StatisticLayout.h"
#include "game/shell/particles/ParticleSystem.h"
#include "platform/text/Utf.h"
#include "platform/win32/Shell32.h"

namespace datatree {
namespace {

// Until the start-up code lands: its program constants, logo list, start-up pictures and music
// list.
const std::vector<NamedFile> kStartup = {
    {"data/properties/default.xml", Kind::Xml},   {"data/properties/settings_reg.xml", Kind::Xml},
    {"data/properties/resources.xml", Kind::Xml}, {"data/properties/sound.xml", Kind::Xml},
    {"data/properties/global.xml", Kind::Xml},    {"data/properties/DaisyTalking.xml", Kind::Xml},
    {"data/intro/logo_1", Kind::Picture},         {"data/intro/logo_2", Kind::Picture},
    {"data/loading/bg1", Kind::Picture},          {"data/loading/loading", Kind::Picture},
    {"data/music/track_1.mp3", Kind::Music},      {"data/music/track_2.mp3", Kind::Music},
    {"data/music/track_3.mp3", Kind::Music},      {"data/music/track_4.mp3", Kind::Music},
    {"data/music/track_5.mp3", Kind::Music},      {"data/music/track_6.mp3", Kind::Music},
    {"data/music/track_7.mp3", Kind::Music},      {"data/music/track_8.mp3", Kind::Music},
    {"data/music/mainmenu.mp3", Kind::Music},     {"data/music/world_map.mp3", Kind::Music},
    {"data/music/comics.mp3", Kind::Music},
};

// A path below the data folder as the loaders write it ("\\data\\properties\\x") as a tree path.
std::string treePath(const wchar_t* path) {
  // The separators are swapped after the conversion, byte by byte. This cannot damage a non-ASCII
  // name, because in UTF-8 every byte of a multi-byte character is 0x80 or above and so never
  // equals a backslash.
  std::string p = platform::utf16ToUtf8(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  // Drops the leading slashes, so "\data\properties\x" has become "/data/properties/x" and leaves
  // here as "data/properties/x"; a path that starts without a slash is returned whole. The path
  // must hold something besides slashes: otherwise find_first_not_of gives npos and substr throws
  // std::out_of_range.
  return p.substr(p.find_first_not_of('/'));
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference, or
// pointers to its strings as codeNamedFiles does, without copying.
const GameTableFiles& gameTableFiles() {
  using gameSystem::levelsSystem;
  using Plumo::TXML_params;
  // The values are matched to GameTableFiles by position, and since all of them are strings, a
  // swapped pair would still compile and only mislabel the tables. Keep the order of the struct's
  // fields: three level files, ui, personnel, clients, comics, then the orders. In the orders,
  // index 0 is classic, index 1 survival and index 2 relax, which is why the relax file stands at
  // index 1. The comics path skips treePath because its constant is already a narrow string.
  static const GameTableFiles kFiles = {
      treePath(levelsSystem::kClassicFile),
      treePath(levelsSystem::kRelaxFile),
      treePath(levelsSystem::kSurvivalFile),
      treePath(TXML_params::kUIFile),
      treePath(TXML_params::kPersonFile),
      treePath(TXML_params::kClientsFile),
      TXML_params::kComicsFile,
      // Until the clients manager lands; survival reads the relax orders and relax the survival
      // ones.
      {"data/properties/orders.json", "data/properties/orders_relax.json",
       "data/properties/orders_survival.json"}};
  return kFiles;
}

// Builds a new list on every call and hands it over by value, so a caller may sort or change it.
// Nothing removes duplicates: a path named by two constants appears twice. Nor is anything looked
// up on disk here; whether an entry exists is for the caller to find out, with the fallback
// extensions in mind.
std::vector<NamedFile> codeNamedFiles() {
  // This copies a namespace-scope vector that is filled during static initialisation. Calling the
  // function from another file's static initialiser could therefore run before kStartup has its
  // contents, so call it only once main has begun.
  std::vector<NamedFile> files = kStartup;
  // The icon's constant is wide and is only converted to UTF-8, not sent through treePath, so its
  // separators and any leading slash stay as they are written. The frame pictures below are narrow
  // constants and go in unchanged.
  files.push_back({platform::utf16ToUtf8(KWindowGL::kIconFile), Kind::Icon});
  files.push_back({KWindowGL::kLeftFrameFile, Kind::Picture});
  files.push_back({KWindowGL::kRightFrameFile, Kind::Picture});
  files.push_back({ParticleSystem::kEffectsFile, Kind::Particles});
  for (const char* picture : Plumo::TDevice::kPictures) files.push_back({picture, Kind::Picture});
  files.push_back({Plumo::DeviceSystem::kTickPicture, Kind::Picture});
  files.push_back({gameSystem::deviceBike::kWorkPicture, Kind::Picture});
  files.push_back({gameSystem::deviceBike::kBrokenPicture, Kind::Picture});
  files.push_back({gameSystem::deviceClientArticle::kPicture, Kind::Picture});
  // Covers the device type ids 0 to 28, the same 29 ids that the client picture test walks
  // through. A type for which DeviceWorkSound returns null adds no entry, and the test is also
  // needed because building a std::string from a null pointer is undefined. A new type id above 28
  // needs this bound raised, or its sound is left out of the list.
  for (std::int32_t type = 0; type <= 28; ++type) {
    if (const char* sound = gameSystem::DeviceWorkSound(type))
      files.push_back({sound, Kind::Sound});
  }
  // These entries name directories, not files. Whoever walks the list has to look at the kind
  // before trying to open or decode a path.
  for (const std::string& folder : startupFolders()) files.push_back({folder, Kind::Folder});
  const GameTableFiles& tables = gameTableFiles();
  // Walks over pointers so that the nine strings are not copied into the initialiser list; they
  // point into the static table and stay valid. A field added to GameTableFiles is not picked up
  // by itself: it has to be named here too.
  for (const std::string* json :
       {&tables.levels, &tables.relaxLevels, &tables.survivalLevels, &tables.ui, &tables.personnel,
        &tables.clients, &tables.orders[0], &tables.orders[1], &tables.orders[2]}) {
    files.push_back({*json, Kind::Json});
  }
  // Kept out of the loop above because the comics table is XML, while the other tables are JSON,
  // and the kind decides how an entry is to be read.
  files.push_back({tables.comics, Kind::Xml});
  files.push_back({treePath(Plumo::MapJsonReader::kFile), Kind::Json});
  files.push_back({treePath(Plumo::StatisticLayout::kFile), Kind::Json});
  for (const wchar_t* layout : {gameSystem::kBonusDrawerFile, gameSystem::kBonusSelectorFile,
                                gameSystem::kBonusSelectorItemFile})
    files.push_back({treePath(layout), Kind::Json});
  // The wide constant is converted without treePath, as with the icon, so it must already be
  // written with forward slashes and without a leading one to match a tree path.
  files.push_back({platform::utf16ToUtf8(GameScreens::kMainMenuLayoutPath), Kind::Xml});
  return files;
}

// Until the sound table's reader lands.
const std::vector<std::string>& soundKeys() {
  // These are keys, not paths, so codeNamedFiles does not include them. The header promises the
  // code's order, so put a new key where the code has it instead of sorting the list.
  static const std::vector<std::string> kKeys = {"Attract_star_add",
                                                 "Task_compl",
                                                 "Anti_smile",
                                                 "Button_Over",
                                                 "Button_Click",
                                                 "Burger_take",
                                                 "Burger_put",
                                                 "SimpleFood_take",
                                                 "SimpleFood_put",
                                                 "Level_complete",
                                                 "Level_start",
                                                 "Money_fly",
                                                 "Money_not_enough",
                                                 "Smile",
                                                 "Food_fly",
                                                 "Upgrade1",
                                                 "Upgrade2",
                                                 "Upgrade3",
                                                 "FoodUpg_process",
                                                 "FoodUpg_compl",
                                                 "Recycle",
                                                 "Stove_compl",
                                                 "Stove_process",
                                                 "SimpleFood_ice_process",
                                                 "SimpleFood_cake_process",
                                                 "SimpleFood_juice_process",
                                                 "SimpleFood_potato_process",
                                                 "SimpleFood_tea_process",
                                                 "SimpleFood_cocktail_process",
                                                 "SimpleFood_lollipop_process",
                                                 "SimpleFood_candyfloss_process",
                                                 "Mini_Bonus",
                                                 "SimpleFood_ice_done",
                                                 "SimpleFood_cake_done",
                                                 "SimpleFood_juice_done",
                                                 "SimpleFood_potato_done",
                                                 "SimpleFood_tea_done",
                                                 "SimpleFood_cocktail_done",
                                                 "SimpleFood_lollipop_done",
                                                 "SimpleFood_candyfloss_done",
                                                 "Bonus_coffee",
                                                 "Bonus_music",
                                                 "Bonus_candies",
                                                 "New_staff",
                                                 "Staff_deselect",
                                                 "Staff_error_put",
                                                 "Staff_select",
                                                 "Staff_2_deselect",
                                                 "Staff_2_error_put",
                                                 "Staff_2_select",
                                                 "Map_Bonus_take",
                                                 "Map_Line_up",
                                                 "Map_Score_up",
                                                 "Map_New_Stage",
                                                 "Stat_Silver_cup",
                                                 "Stat_Golden_cup",
                                                 "Stat_Smile",
                                                 "Stat_Score"};
  return kKeys;
}

// Until the advisor lands.
const std::vector<std::string>& advisorEventKeys() {
  // Each event has numbered variants, but not the same number of them: TASK_COMPLETE runs to
  // FOURTH, LEVEL_COMPLETE_GOLD to THIRD and LEVEL_COMPLETE_SILVER only to SECOND. Every key is
  // therefore written out in full, and a check should go through this list instead of building
  // names from an event and a fixed count.
  static const std::vector<std::string> kKeys = {"NEW_MEMBER_FIRST",
                                                 "NEW_MEMBER_SECOND",
                                                 "NEW_STAGE_FIRST",
                                                 "NEW_STAGE_SECOND",
                                                 "LEVEL_COMPLETE_GOLD_FIRST",
                                                 "LEVEL_COMPLETE_GOLD_SECOND",
                                                 "LEVEL_COMPLETE_GOLD_THIRD",
                                                 "LEVEL_COMPLETE_SILVER_FIRST",
                                                 "LEVEL_COMPLETE_SILVER_SECOND",
                                                 "LEVEL_COMPLETE_BRONZE_FIRST",
                                                 "LEVEL_COMPLETE_BRONZE_SECOND",
                                                 "LEVEL_GOALS_FIRST",
                                                 "LEVEL_GOALS_SECOND",
                                                 "MAP_NEW_STAGE_FIRST",
                                                 "MAP_NEW_STAGE_SECOND",
                                                 "TASK_COMPLETE_FIRST",
                                                 "TASK_COMPLETE_SECOND",
                                                 "TASK_COMPLETE_THIRD",
                                                 "TASK_COMPLETE_FOURTH",
                                                 "MAP_NEW_BONUS_FIRST",
                                                 "MAP_NEW_BONUS_SECOND",
                                                 "MAP_NEW_BONUS_THIRD",
                                                 "BUY_DEVICE_FIRST",
                                                 "BUY_DEVICE_SECOND",
                                                 "BUY_DEVICE_THIRD",
                                                 "PLAY_BUTTON_FIRST",
                                                 "PLAY_BUTTON_SECOND",
                                                 "PLAY_BUTTON_THIRD",
                                                 "GAMEPLAY_START_FIRST",
                                                 "GAMEPLAY_START_SECOND",
                                                 "GAMEPLAY_START_THIRD"};
  return kKeys;
}

// Until the named resource binding lands.
const std::vector<BoundId>& boundResourceIds() {
  // Each pair is the id first and its group second; both are strings, so a swapped pair would
  // compile. The group matters as much as the id: an id that exists in the manifest under a
  // different group would not be there yet when the game binds it after loading the group named
  // here.
  static const std::vector<BoundId> kIds = {{"FONT_ARIAL_11", "Init"},
                                            {"FONT_ARIAL_12", "Init"},
                                            {"FONT_ARIAL_18", "Init"},
                                            {"FONT_ARIAL_20", "Init"},
                                            {"FONT_TITLE", "Init"},
                                            {"FONT_MAIN", "Init"},
                                            {"FONT_TUTORIAL", "Init"},
                                            {"FONT_BIG_GOLD", "Init"},
                                            {"FONT_SILVER", "Init"},
                                            {"FONT_ARIAL_GOLD_NUMS_SMALL", "Init"},
                                            {"FONT_ARIAL_NUMS", "Init"},
                                            {"FONT_ARIAL_SILVER_NUMS_SMALL", "Init"},
                                            {"FONT_CREDITS_BLACK", "Init"},
                                            {"FONT_CREDITS_WHITE", "Init"},
                                            {"FONT_GOLD_NUM", "Init"},
                                            {"IMAGE_GFX_CUSTOM_DRAGGING", "Init"},
                                            {"IMAGE_GFX_CUSTOM_POINTER", "Init"},
                                            {"IMAGE_GFX_CUSTOM_POINTER_DOWN", "Init"},
                                            {"IMAGE_GFX_CUSTOM_TEXT", "Init"},
                                            {"IMAGE_EDIT_BG", "MainMenu"},
                                            {"IMAGE_BUTTON_BIG_0", "GUI"},
                                            {"IMAGE_BUTTON_BIG_1", "GUI"},
                                            {"IMAGE_BUTTON_BIG_2", "GUI"},
                                            {"IMAGE_BUTTON_MEDIUM_0", "GUI"},
                                            {"IMAGE_BUTTON_MEDIUM_1", "GUI"},
                                            {"IMAGE_BUTTON_SMALL_0", "GUI"},
                                            {"IMAGE_BUTTON_SMALL_1", "GUI"}};
  return kIds;
}

// Until the loading thread lands.
const std::vector<std::string>& startupFolders() {
  // The folders have no trailing slash, so add one before comparing file paths with them.
  // "data/mainmenu" is also the beginning of "data/mainmenu_passers" and "data/mainmenu_bttns",
  // and a bare prefix test would count the files of those two folders as its own.
  static const std::vector<std::string> kFolders = {
      "data/accounts",       "data/images", "data/mainmenu", "data/mainmenu_passers",
      "data/mainmenu_bttns", "data/map",    "data/bonuses",  "data/upgrade"};
  return kFolders;
}

// Takes the names from the platform layer and asks that same layer for each one's file, so a font
// added there turns up here without a change. The path is stored as it is returned, with no check
// that the file exists.
std::vector<SystemFont> systemFonts() {
  std::vector<SystemFont> fonts;
  for (const std::string& name : platform::windowsFontNames()) {
    fonts.push_back({name, platform::windowsFontPath(name)});
  }
  return fonts;
}

}  // namespace datatree

/*
 * Fills the settings object with the HUD layout and the fixed tuning values, and runs the start-up
 * load of level, bonus, staff and client data. Construction registers the object through
 * registryvalues::Params(), loads levels and bonuses, then parses the three JSON files in turn and
 * logs the time of each. Each of those files can come from disk or from text in memory, and both
 * routes hand a JsonDocument to the same private Load method. The UI lists read from the file are
 * appended to, so a second UI load on one object would double their entries.
 */
#include "game/data/TXML_params.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/data/RegistryValues.h"
#include "game/data/bonusSystem.h"
#include "game/data/levelsSystem.h"

namespace Plumo {

namespace {

using Node = JsonDocument::Node;
using SettingsPoint = TXML_params::Point;
using SettingsRect = TXML_params::Rect;

// Pairs two separately named keys of one section into a point, since the files store coordinates
// as flat fields such as bttn_x and bttn_y. Both go through Int with 0 as the fallback.
SettingsPoint ReadPoint(const Node& section, const char* x, const char* y) {
  return {section[x].Int(0), section[y].Int(0)};
}

SettingsRect ReadRect(const Node& section, const char* x, const char* y, const char* w,
                      const char* h) {
  return {section[x].Int(0), section[y].Int(0), section[w].Int(0), section[h].Int(0)};
}

// Here each key names a list, and entry i of both makes one point: with x values 10, 20 and y
// values 5, 6, i = 1 gives (20, 6).
SettingsPoint PointAt(const Node& section, const char* x, const char* y, std::uint32_t i) {
  return {section[x].At(i).Int(0), section[y].At(i).Int(0)};
}

SettingsRect RectAt(const Node& section, const char* x, const char* y, const char* w, const char* h,
                    std::uint32_t i) {
  return {section[x].At(i).Int(0), section[y].At(i).Int(0), section[w].At(i).Int(0),
          section[h].At(i).Int(0)};
}

// A settings file below the data folder; missing or broken it reads as an empty document.
void ParseDataFile(JsonDocument& document, const wchar_t* path) {
  // The path constants start with a backslash, so the data folder is joined to them without a
  // separator.
  document.ParseFile(std::wstring(KMiscTools::getWideDataPath()) + path);
}

void LogTimed(const char* label, std::uint32_t start) {
  // The start must be taken just before the load: a start of 1200 and a clock of 1350 log the
  // label followed by 150.
  GameLog(std::string(label) + " - " + std::to_string(KMiscTools::getMilliseconds() - start));
}

}  // namespace

TXML_params::TXML_params() {
  TXML_params*& registered = registryvalues::Params();
  // From here Params() returns this object while its lists are still empty; they fill only as the
  // loads below run.
  registered = this;
  try {
    // This local hides the member list of the same name, which LoadUI fills from uigame.json.
    gameSystem::levelsSystem& levels = gameSystem::levelsSystem::Instance();
    levels.LoadLevels();
    levels.LoadRelaxLevels();
    levels.LoadSurvivalLevels();
    // The returned reference is not needed. The call sits inside the try block so that a failure
    // here also undoes the registration.
    gameSystem::bonusSystem::Instance();
  } catch (...) {
    // A constructor that throws never gets its destructor run, so the pointer must be cleared here
    // or the registry would keep the address of a dead object.
    registered = nullptr;
    throw;
  }
  std::uint32_t start = KMiscTools::getMilliseconds();
  loadUIJson();
  LogTimed("loadUIJson", start);
  start = KMiscTools::getMilliseconds();
  loadPersonJson();
  LogTimed("loadPersonJson", start);
  start = KMiscTools::getMilliseconds();
  loadClientsJson();
  LogTimed("loadClientsJson", start);
}

// The tag only selects this overload. Members keep their in-class defaults, so lists such as
// staffRects are empty, not padded to full length, until one of the Load...Text methods runs.
TXML_params::TXML_params(NoLoad) {}

TXML_params::~TXML_params() {
  TXML_params*& registered = registryvalues::Params();
  // Only the object still registered clears the pointer; one that never registered, or that a
  // newer object replaced, leaves it alone.
  if (registered == this) registered = nullptr;
}

void TXML_params::loadUIJson() {
  JsonDocument document("uigame.json");
  ParseDataFile(document, kUIFile);
  LoadUI(document);
}

void TXML_params::LoadUIText(const std::string& text) {
  JsonDocument document("uigame.json");
  document.Parse(text.data(), text.size());
  LoadUI(document);
}

void TXML_params::loadPersonJson() {
  JsonDocument document("personnel.json");
  ParseDataFile(document, kPersonFile);
  LoadPerson(document);
}

void TXML_params::LoadPersonText(const std::string& text) {
  JsonDocument document("personnel.json");
  document.Parse(text.data(), text.size());
  LoadPerson(document);
}

void TXML_params::loadClientsJson() {
  JsonDocument document("clients.json");
  ParseDataFile(document, kClientsFile);
  LoadClients(document);
}

void TXML_params::LoadClientsText(const std::string& text) {
  JsonDocument document("clients.json");
  document.Parse(text.data(), text.size());
  LoadClients(document);
}

void TXML_params::LoadUI(const JsonDocument& document) {
  const Node ui = document.Root()["UI"];
  // Each section is read only when present, so a missing one leaves its members as they were. The
  // fallbacks 161 and 600 repeat the header's defaults; change both places together, or a missing
  // field and a missing section would give different sizes.
  if (const Node s = ui["Tablo"]; s.Exists()) {
    tablo_x = s["x"].Int(0);
    tablo_y = s["y"].Int(0);
    tablo_wid = s["wid"].Int(161);
    tablo_hei = s["hei"].Int(600);
    tabloBttn = ReadPoint(s, "bttn_x", "bttn_y");
  }
  if (const Node s = ui["AttractSmile"]; s.Exists()) {
    attractSmile_dTime = s["dTime"].Int(0);
    attractSmile_dScale = s["dScale"].Int(0);
    smilesNum = ReadPoint(s, "smiles_num_x", "smiles_num_y");
    smilesNumLimit = ReadPoint(s, "smiles_num_limit_x", "smiles_num_limit_y");
    pyroSmile = ReadPoint(s, "pyro_smile_x", "pyro_smile_y");
  }
  if (const Node s = ui["TaskUI"]; s.Exists()) {
    taskUI_x = s["x"].Int(0);
    taskUI_y = s["y"].Int(0);
    taskUIPic = ReadRect(s, "pic_x", "pic_y", "pic_wid", "pic_hei");
  }
  if (const Node s = ui["Money"]; s.Exists()) {
    moneyValue = ReadPoint(s, "value_x", "value_y");
    pyroMoney = ReadPoint(s, "pyro_money_x", "pyro_money_y");
  }
  if (const Node s = ui["Timer"]; s.Exists()) {
    currTime = ReadPoint(s, "curr_time_x", "curr_time_y");
    limitTime = ReadPoint(s, "limit_time_x", "limit_time_y");
    // timeColor holds bare numbers, so this key order is what tells its entries apart. Without a
    // Timer section nothing is pushed.
    for (const char* key : {"time_color_r", "time_color_g", "time_color_b"}) {
      timeColor.push_back(s[key].Int(0));
    }
  }
  if (const Node s = ui["Trophy"]; s.Exists()) {
    trophy = ReadPoint(s, "x", "y");
    trophyGold = ReadPoint(s, "gold_x", "gold_y");
    trophySilver = ReadPoint(s, "silver_x", "silver_y");
  }
  if (const Node s = ui["MenuButton"]; s.Exists()) menuButton = ReadPoint(s, "x", "y");
  if (const Node s = ui["SurvRelax"]; s.Exists()) {
    survRelaxTimeBg = ReadPoint(s, "time_bg_x", "time_bg_y");
    survRelaxCurrTime = ReadPoint(s, "curr_time_c_x", "curr_time_c_y");
  }
  if (const Node s = ui["Texts"]; s.Exists()) textsTask = ReadPoint(s, "Task_x", "Task_y");
  if (const Node s = ui["UIBttn"]; s.Exists()) {
    uiBttnCost = ReadPoint(s, "cost_c_x", "cost_c_y");
    uiBttnScalePic = ReadRect(s, "scale_pic_x", "scale_pic_y", "scale_pic_wid", "scale_pic_hei");
  }
  if (const Node s = ui["StaffBttn"]; s.Exists()) {
    staffBttn_x = s["x"].Int(0);
    staffBttn_y = s["y"].Int(0);
    staffBttn_priority = s["priority"].Int(0);
    staffBttnPic = ReadRect(s, "pic_x", "pic_y", "pic_wid", "pic_hei");
    staffBttn_delay = s["delay"].Int(0);
  }
  if (const Node s = ui["InterUI"]; s.Exists()) interUI_deltaTime = s["delta_time"].Int(0);
  if (const Node s = ui["Zones"]; s.Exists()) {
    const std::uint32_t n = s["x"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      zones.push_back({s["x"].At(i).Int(0), s["y"].At(i).Int(0), s["wid"].At(i).Int(0),
                       s["hei"].At(i).Int(0), s["wind_x"].At(i).Int(0), s["wind_y"].At(i).Int(0)});
    }
  }
  if (const Node s = ui["TaskUI_coords"]; s.Exists()) {
    const std::uint32_t n = s["x"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      // One pass pushes to all three lists, so an index means the same entry in each and their
      // sizes stay equal.
      taskUICoords.push_back(PointAt(s, "x", "y", i));
      taskUITextCoords.push_back(PointAt(s, "text_x", "text_y", i));
      taskUICheckCoords.push_back(PointAt(s, "check_x", "check_y", i));
    }
  }
  if (const Node s = ui["interierDoorsCoords"]; s.Exists()) {
    // A stage without both coordinates has no door point.
    const std::uint32_t n = std::min(s["x"].ArraySize(), s["y"].ArraySize());
    // Eight x values with seven y values give seven points.
    for (std::uint32_t i = 0; i < n; ++i) interierDoorsCoords.push_back(PointAt(s, "x", "y", i));
  }
  if (const Node s = ui["tabStaff"]; s.Exists()) {
    tabStaffPic = ReadRect(s, "pic_x", "pic_y", "pic_wid", "pic_hei");
  }
  if (const Node s = ui["lastTaskParticle"]; s.Exists()) {
    lastTaskParticleUp = ReadPoint(s, "x_up", "y_up");
    lastTaskParticleVert = ReadPoint(s, "x_vert", "y_vert");
    lastTaskParticleDown = ReadPoint(s, "x_down", "y_down");
  }
  if (const Node s = ui["TaskDialog"]; s.Exists()) {
    taskDialogTitleText = ReadPoint(s, "titleText_x", "titleText_y");
    const std::uint32_t n = s["task_x"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      taskDialogTask.push_back(PointAt(s, "task_x", "task_y", i));
      taskDialogCurrNum.push_back(PointAt(s, "curr_num_c_x", "curr_num_c_y", i));
      taskDialogNum.push_back(PointAt(s, "num_c_x", "num_c_y", i));
      taskDialogCheck.push_back(PointAt(s, "check_x", "check_y", i));
      taskDialogText.push_back(RectAt(s, "text_x", "text_y", "text_wid", "text_hei", i));
    }
  }
  if (const Node s = ui["StatisticTasks"]; s.Exists()) {
    const std::uint32_t n = s["x"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      statisticTasks.push_back(PointAt(s, "x", "y", i));
      statisticTasksNum.push_back(PointAt(s, "num_x", "num_y", i));
      statisticTasksText.push_back(RectAt(s, "text_x", "text_y", "text_wid", "text_hei", i));
    }
  }
  if (const Node s = ui["attract"]; s.Exists()) {
    attractScalePic = ReadRect(s, "scale_pic_x", "scale_pic_y", "scale_pic_wid", "scale_pic_hei");
  }
  // Set outside any section, so it is reset even when the document is empty.
  clickCooldown = 0;
  if (const Node s = ui["winProcess"]; s.Exists()) {
    winProcess_delay = s["delay"].Int(0);
    winProcess_xlopFreezeTime = s["xlop_freeze_time"].Int(0);
  }
  if (const Node s = ui["device"]; s.Exists()) {
    progressScaleRow = s["progress_scale_row"].Int(8);
    progressScaleCol = s["progress_scale_col"].Int(8);
  }
  if (const Node s = ui["levels"]; s.Exists()) {
    const std::uint32_t n = s["start"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      levels.push_back({s["start"].At(i).Int(0), s["end"].At(i).Int(0)});
    }
    gameCompleteLevel = s["gameCompleteLevel"].Int(64);
  }
  SetFixedValues();
}

// Runs at the end of every LoadUI, after the file's values. It assigns instead of appending, so
// repeated calls leave the same result.
void TXML_params::SetFixedValues() {
  constexpr std::int32_t kStages = 8;
  smileThresholds = {3, 4, 5, 6, 7, 999999};
  stageNumbers.clear();
  for (std::int32_t stage = 1; stage <= kStages; ++stage) stageNumbers.push_back(stage);
  handSpeed = 4.0f;
  handPathOffset0 = 0;
  handPathOffset1 = 6;
  carryOffsetX = 0;
  carryOffsetY = 20;
  // Converting from float keeps the float's rounding, about 0.80000001; a plain 0.8 would be a
  // slightly different double.
  flightN = static_cast<double>(0.8f);
  flightF = 10.0;
  flightR = 50.0;
  blinkStep = 10;
  blinkEvery = 1;
  attentionCycles = 3;
}

}  // namespace Plumo

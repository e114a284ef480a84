// The game's settings tables: the HUD layout of uigame.json with the fixed tuning values, the
// staff and client tables of personnel.json and clients.json, and the comic numbers. Read once at
// start-up (the comics on the loading thread) and never changed afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Plumo {

class JsonDocument;

class TXML_params {
 public:
  struct Point {
    std::int32_t x = 0, y = 0;
  };
  struct Rect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
  };
  struct Zone {
    std::int32_t x = 0, y = 0, wid = 0, hei = 0, wind_x = 0, wind_y = 0;
  };
  struct LevelRange {
    std::int32_t start = 0, end = 0;
  };
  // The per-type tables of one client animation; every list holds kClientTypes entries.
  struct ClientAnim {
    std::vector<std::string> img;
    std::vector<Rect> rect;
    std::vector<std::int32_t> row, col, offsetX, offsetY, delay;
  };

  static constexpr std::size_t kClientTypes = 14;
  static constexpr std::size_t kStaffLooks = 3;
  static constexpr std::size_t kStaffAnims = 7;
  static constexpr std::array<const char*, kStaffAnims> kStaffAnimNames = {
      "b_stand", "b_walk", "t_walk", "r_walk", "win", "train", "fix"};
  static constexpr std::size_t kClientAnims = 21;
  static constexpr std::array<const char*, kClientAnims> kClientAnimNames = {
      "stand",      "runningTrack", "bike",           "armsWeight",
      "legsWeight", "walkingTrack", "boxingRobot",    "hammer",
      "bath",       "dance",        "rock",           "jump",
      "relaxChair", "sit",          "stand_thinking", "stand_thinking_end",
      "walkS",      "walkN",        "walkE",          "walkW",
      "fury"};

  // The settings files: the JSON ones below the data folder, the comics one relative to it.
  static constexpr const wchar_t* kUIFile = L"\\data\\properties\\uigame.json";
  static constexpr const wchar_t* kPersonFile = L"\\data\\properties\\personnel.json";
  static constexpr const wchar_t* kClientsFile = L"\\data\\properties\\clients.json";
  static constexpr const char* kComicsFile = "data/properties/comics/comics_settings.xml";

  struct NoLoad {};

  // Registers as the registry's Params, loads the three level files, the bonus catalogue,
  // uigame.json, personnel.json and clients.json. A level file's exception passes through, with
  // the registration undone.
  TXML_params();
  // Empty tables, not registered, nothing read (tests).
  explicit TXML_params(NoLoad);
  virtual ~TXML_params();
  TXML_params(const TXML_params&) = delete;
  TXML_params& operator=(const TXML_params&) = delete;

  void loadUIJson();
  void loadPersonJson();
  void loadClientsJson();
  // The same from text in memory; text that is not JSON reads as an empty document.
  void LoadUIText(const std::string& text);
  void LoadPersonText(const std::string& text);
  void LoadClientsText(const std::string& text);
  // Appends the comic numbers of comics_settings.xml (loading thread).
  void LoadComicsSettings();
  void ReadComicsSettings();
  void ReadComicsSettingsText(const std::string& text);
  // The client animation by its section name; null for another name.
  const ClientAnim* ClientAnimation(const std::string& name) const;

  // uigame.json
  std::int32_t tablo_x = 0, tablo_y = 0, tablo_wid = 161, tablo_hei = 600;
  Point tabloBttn;
  std::int32_t attractSmile_dTime = 0, attractSmile_dScale = 0;
  Point smilesNum, smilesNumLimit, pyroSmile;
  std::int32_t taskUI_x = 0, taskUI_y = 0;
  Rect taskUIPic;
  Point moneyValue, pyroMoney;
  Point currTime, limitTime;
  std::vector<std::int32_t> timeColor;
  Point trophy, trophyGold, trophySilver;
  Point menuButton;
  Point survRelaxTimeBg, survRelaxCurrTime;
  Point textsTask;
  Point uiBttnCost;
  Rect uiBttnScalePic;
  std::int32_t staffBttn_x = 0, staffBttn_y = 0, staffBttn_priority = 0;
  Rect staffBttnPic;
  std::int32_t staffBttn_delay = 0;
  std::int32_t interUI_deltaTime = 0;
  std::vector<Zone> zones;
  std::vector<Point> taskUICoords, taskUITextCoords, taskUICheckCoords;
  std::vector<Point> interierDoorsCoords;
  Rect tabStaffPic;
  Point lastTaskParticleUp, lastTaskParticleVert, lastTaskParticleDown;
  Point taskDialogTitleText;
  std::vector<Point> taskDialogTask, taskDialogCurrNum, taskDialogNum, taskDialogCheck;
  std::vector<Rect> taskDialogText;
  std::vector<Point> statisticTasks, statisticTasksNum;
  std::vector<Rect> statisticTasksText;
  Rect attractScalePic;
  std::int32_t winProcess_delay = 0, winProcess_xlopFreezeTime = 0;
  std::int32_t progressScaleRow = 8, progressScaleCol = 8;
  std::vector<LevelRange> levels;
  std::int32_t gameCompleteLevel = 64;

  // Fixed values, set by loadUIJson whatever the file holds.
  std::int32_t clickCooldown = 0;
  std::vector<std::int32_t> smileThresholds;
  std::vector<std::int32_t> stageNumbers;
  float handSpeed = 0.0f;
  std::int32_t handPathOffset0 = 0, handPathOffset1 = 0;
  std::int32_t carryOffsetX = 0, carryOffsetY = 0;
  double flightN = 0.0, flightF = 0.0, flightR = 0.0;
  std::int32_t blinkStep = 0, blinkEvery = 0, attentionCycles = 0;

  // personnel.json; the animation tables hold kStaffLooks entries, by look.
  double staffScale = 1.0;
  std::vector<double> staffSpeeds;
  std::array<std::vector<Rect>, kStaffAnims> staffRects;
  std::array<std::vector<Point>, kStaffAnims> staffCels;  // (row, col)
  std::vector<float> boxPrices;
  std::vector<std::int32_t> boxCounts;
  std::vector<std::int32_t> hireCosts;

  // clients.json, by client type.
  std::array<ClientAnim, kClientAnims> clientAnims;
  std::vector<std::int32_t> thinkingFreezeFrame;
  std::vector<std::int32_t> standFreezeDelay;
  std::vector<float> moveSpeed;
  std::vector<std::int32_t> heartNum;
  std::vector<std::array<std::int32_t, 4>> heartDeltas;
  std::int32_t clientRand = -1;
  std::int32_t voicesNum = 1;
  // Order icon points with 1, 2, 3 and 4 open items.
  std::array<std::vector<Point>, 4> ordersNum;

  // comics_settings.xml
  std::vector<std::int32_t> comics;

 private:
  void LoadUI(const JsonDocument& document);
  void LoadPerson(const JsonDocument& document);
  void LoadClients(const JsonDocument& document);
  void SetFixedValues();
  void PadStaffTables(bool present);
  void PadClientTables(bool present);
};

}  // namespace Plumo

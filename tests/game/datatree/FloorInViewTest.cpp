// Every level's floor in full view at 1024 x 768: the devices' pictures, the clients at their
// spots (figure, mood face and order bubble), the exercise devices' signs and bars, and the level
// tutorials' click rectangles lie on the screen and clear of the HUD's column and buttons; each
// level lesson's arrow and rectangle lie on the device, client or button the step names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/widgets/Rect.h"
#include "game/club/Client.h"
#include "game/club/ClientsManager.h"
#include "game/club/TDevice.h"
#include "game/club/TGame.h"
#include "game/club/TGameUIZone.h"
#include "game/data/DeviceTypes.h"
#include "game/data/JsonDocument.h"
#include "game/data/levelsSystem.h"
#include "game/devices/kinds/deviceBike.h"
#include "game/devices/kinds/deviceClientArticle.h"
#include "game/devices/kinds/deviceKinds.h"
#include "game/devices/kinds/deviceRelaxChair.h"
#include "game/devices/kinds/deviceShower.h"
#include "game/devices/kinds/deviceStaffPlace.h"
#include "game/devices/kinds/deviceTable.h"
#include "game/shell/TGameWidget.h"
#include "game/tutorial/tutorial.h"
#include "tests/game/datatree/DataTreeFiles.h"
#include "tests/game/datatree/GameContent.h"
#include "tests/support/RectChecks.h"

namespace datatree {
namespace {

using gameSystem::deviceExercise;
using Plumo::Rect;
using testsupport::Inside;
using testsupport::Overlap;
using testsupport::Text;
using Layout = deviceExercise::KindLayout;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// The mood face and the order bubble rise this far into the picture above them.
constexpr int kFaceLift = 7, kBubbleLift = 8;
// Juice bar, towel shelf and free places: the floor square a device or bonus takes.
constexpr int kPlace = 128;
// The lesson's click rectangle over a table's plate, as the level sets it.
constexpr int kPlate = 48;

struct Piece {
  std::string what;
  Rect r;
  // A face or bubble over a client may rise above the screen's top edge (into the wall).
  bool mayRise = false;
};

Rect pictureAt(const std::string& codePath, int x, int y, int columns = 1, int rows = 1) {
  const Picture p = findPicture(codePath);
  EXPECT_TRUE(p.ok) << codePath;
  return Rect(x, y, p.width / columns, p.height / rows);
}

struct Hud {
  Rect column, taskBoard, staffButton, menuButton;
  std::vector<Piece> pieces() const {
    return {{"HUD column", column},
            {"task board", taskBoard},
            {"staff button", staffButton},
            {"menu button", menuButton}};
  }
};

// The HUD as the level draws it from uigame.json.
Hud hudOf(const Plumo::TXML_params& p) {
  const Rect& menu = Plumo::TGameWidget::kMenuButtonRect;
  return {
      pictureAt(TGame::sUI_zone::kPicture, p.tablo_x, p.tablo_y),
      Rect(p.taskUI_x + p.taskUIPic.x, p.taskUI_y + p.taskUIPic.y, p.taskUIPic.w, p.taskUIPic.h),
      Rect(p.staffBttn_x + p.staffBttnPic.x, p.staffBttn_y + p.staffBttnPic.y, p.staffBttnPic.w,
           p.staffBttnPic.h),
      Rect(p.menuButton.x + menu.x, p.menuButton.y + menu.y, menu.width, menu.height)};
}

// A client standing with its feet at (fx, fy), scaled by its depth as client drawing does: the
// widest look's figure, its mood face and a one- or two-item order bubble centred over it.
void addClient(std::vector<Piece>& out, const std::string& where, float fx, float fy) {
  const Plumo::TXML_params& params = *shippedTables().params;
  const Plumo::TXML_params::ClientAnim* stand = params.ClientAnimation("stand");
  ASSERT_NE(stand, nullptr);
  int standWidth = 0, standHeight = 0;
  for (const Plumo::TXML_params::Rect& r : stand->rect) {
    standWidth = std::max(standWidth, r.w);
    standHeight = std::max(standHeight, r.h);
  }
  const float s = Plumo::ClientDepthScale(fy);
  const int w = Plumo::TruncFloat(static_cast<float>(standWidth) * s);
  const int h = Plumo::TruncFloat(static_cast<float>(standHeight) * s);
  const Rect body(Plumo::TruncFloat(fx) - w / 2, Plumo::TruncFloat(fy) - h, w, h);
  const int centre = body.x + w / 2;
  const Rect face = pictureAt(Plumo::ClientsManager::kMoodPictures[0], 0, 0);
  const Rect bubble = pictureAt(Plumo::Client::kOrderBackground1, 0, 0);
  const int faceY = body.y - face.height + kFaceLift;
  out.push_back({where + " client", body});
  out.push_back(
      {where + " mood face", Rect(centre - face.width / 2, faceY, face.width, face.height), true});
  out.push_back({where + " order bubble",
                 Rect(centre - bubble.width / 2, faceY - bubble.height + kBubbleLift, bubble.width,
                      bubble.height),
                 true});
}

const Layout* exerciseLayout(const std::string& name) {
  static const Layout kBike = gameSystem::deviceBike::Layout();
  return name == "DEVICE_BIKE" ? &kBike : gameSystem::FindKindLayout(DeviceTypeFromName(name));
}

// A centred piece stands half its picture's size up and left of its point.
Rect signAt(const char* picture, float x, float y, bool centred) {
  Rect r = pictureAt(picture, Plumo::TruncFloat(x), Plumo::TruncFloat(y));
  if (centred) {
    r.x -= r.width / 2;
    r.y -= r.height / 2;
  }
  return r;
}

void addExercise(std::vector<Piece>& out, const std::string& name, const Layout& k, int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  out.push_back(
      {name, pictureAt(k.workPicture, x + k.workOffsetX, y + k.workOffsetY, k.columns, k.rows)});
  for (const deviceExercise::Offset& spot : {k.spot1, k.spot2}) {
    addClient(out, name, static_cast<float>(k.workOffsetX) + fx + spot.dx,
              static_cast<float>(k.workOffsetY) + fy + spot.dy);
  }
  out.push_back({name + " sign", signAt(Plumo::TDevice::kBrokenSignPicture, fx + k.sign.dx,
                                        fy + k.sign.dy, k.signCentred)});
  out.push_back({name + " bar", signAt(Plumo::TDevice::kScaleBackPicture, fx + k.bar.dx,
                                       fy + k.bar.dy, k.barCentred)});
}

// What a level entry puts on the screen.
std::vector<Piece> piecesOf(const gameSystem::levelsSystem::LevelDeviceEntry& d) {
  using namespace gameSystem;
  std::vector<Piece> out;
  const int x = d.values[0], y = d.values[1];
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const std::string& is = d.name;
  if (const Layout* kind = exerciseLayout(is)) {
    addExercise(out, d.name, *kind, x, y);
  } else if (is == "DEVICE_CLIENT_ARTICLE") {
    const Rect seat = pictureAt(deviceClientArticle::kPicture, x, y);
    out.push_back({d.name, seat});
    addClient(out, d.name, fx + static_cast<float>(seat.width / 2),
              fy + static_cast<float>(seat.height) - deviceClientArticle::kSpotRise);
  } else if (is == "DEVICE_SHOWER") {
    out.push_back({d.name, pictureAt(deviceShower::kCurtainPicture, x, y,
                                     deviceShower::kCurtainColumns, deviceShower::kCurtainRows)});
    addClient(out, d.name, fx + deviceShower::kSpotDx, fy + deviceShower::kSpotDy);
  } else if (is == "DEVICE_RELAX_CHAIR") {
    out.push_back({d.name, pictureAt(deviceRelaxChair::kChairPicture, x, y)});
    addClient(out, d.name, fx + deviceRelaxChair::kSpotDx, fy + deviceRelaxChair::kSpotDy);
  } else if (is == "STAFF_PLACE") {
    out.push_back({d.name, Rect(x, y, deviceStaffPlace::kSize, deviceStaffPlace::kSize)});
    // The first hired member stands in the place's first cell.
    const int cell = deviceStaffPlace::kSize / deviceStaffPlace::kGrid;
    out.push_back({d.name + " first spot", Rect(x, y, cell, cell)});
  } else if (is == "DEVICE_JUICE" || is == "DEVICE_TOWEL" || is.rfind("FREE_PLACE_", 0) == 0) {
    out.push_back({d.name, Rect(x, y, kPlace, kPlace)});
    if (is == "DEVICE_JUICE") {
      // Where the juice is made and lies; the juice lesson's click is taken only there.
      const deviceTable::TableKind& juice = deviceJuice::kKind;
      out.push_back({d.name + " plate", Rect(x + juice.itemDx, y + juice.itemDy, kPlate, kPlate)});
    }
  } else {
    ADD_FAILURE() << d.name << ": no shape known";
  }
  return out;
}

// On the screen (a rising face or bubble may leave it upwards) and under no part of the HUD.
// The shipped tutorial steps, read once.
const Plumo::JsonDocument& tutorialDocument() {
  static const std::unique_ptr<Plumo::JsonDocument> document = [] {
    const std::string path = "data/properties/tutorial.json";
    const std::string source = treeFileText(path);
    auto parsed = std::make_unique<Plumo::JsonDocument>(path);
    parsed->Parse(source.data(), source.size());
    return parsed;
  }();
  return *document;
}

void expectInView(const Piece& p, const Hud& hud) {
  const Rect screen(0, p.mayRise ? -kScreenHeight : 0, kScreenWidth,
                    p.mayRise ? 2 * kScreenHeight : kScreenHeight);
  EXPECT_TRUE(Inside(p.r, screen)) << p.what << " " << Text(p.r) << " leaves the screen";
  for (const Piece& part : hud.pieces()) {
    EXPECT_FALSE(Overlap(p.r, part.r))
        << p.what << " " << Text(p.r) << " lies under the " << part.what << " " << Text(part.r);
  }
}

TEST(FloorInView, EveryLevelsDevicesClientsAndSignsClearTheHud) {
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.error.empty()) << tables.error;
  const Hud hud = hudOf(*tables.params);
  const char* kModes[] = {"classic", "survival", "relax"};
  int records = 0;
  for (std::int32_t mode = 0; mode < 3; ++mode) {
    const auto& list = gameSystem::levelsSystem::Instance().GetList(mode);
    for (std::size_t n = 0; n < list.size(); ++n, ++records) {
      SCOPED_TRACE(std::string(kModes[mode]) + " " + std::to_string(n + 1));
      for (const auto& entry : list[n]->devices) {
        for (const Piece& p : piecesOf(entry)) expectInView(p, hud);
      }
    }
  }
  EXPECT_EQ(records, 80);
}

// A level tutorial's click rectangle lies on the floor, or holds the HUD button it points at.
TEST(FloorInView, TutorialRectanglesClearTheHud) {
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.error.empty()) << tables.error;
  const Hud hud = hudOf(*tables.params);
  const Plumo::JsonDocument& document = tutorialDocument();
  ASSERT_TRUE(document.Root()["Tutorial"].IsObject());
  const Plumo::JsonDocument::Node steps = document.Root()["Tutorial"];
  int rects = 0;
  for (const std::string& name : steps.MemberNames()) {
    const Plumo::JsonDocument::Node step = steps[name];
    if (step["group"].Text("").rfind("GAME_", 0) != 0 || !step["haveRect"].Bool(false)) continue;
    SCOPED_TRACE(step["name"].Text(name));
    const Plumo::JsonDocument::Node at = step["clickingRect"];
    ASSERT_EQ(at.ArraySize(), 4u);
    const Rect r(at.At(0).Int(0), at.At(1).Int(0), at.At(2).Int(0), at.At(3).Int(0));
    ++rects;
    const std::vector<Piece> parts = hud.pieces();
    const auto pointsAt = [&](const Piece& part) {
      return part.what != "HUD column" && Inside(part.r, r);
    };
    if (std::any_of(parts.begin(), parts.end(), pointsAt)) continue;
    expectInView({"rectangle", r}, hud);
  }
  EXPECT_GE(rects, 10);
}

// The tutorial's arrow picture runs this far from its tail (the turning point) to its tip.
constexpr float kArrowLength = 114.0f;
// Window pictures by type.
const std::map<std::string, std::pair<int, int>> kWindowSizes = {
    {"SMALL", {300, 120}}, {"MEDIUM", {282, 154}}, {"BIG", {300, 200}}};

// Every step of a level lesson that has a rectangle or an arrow, checked on each classic level
// where the game lets its lesson show: the rectangle and the arrow lie on the piece of that
// level's floor (or the HUD's) the step names.
TEST(FloorInView, LevelLessonsPointAtWhatTheyName) {
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.error.empty()) << tables.error;
  const Hud hud = hudOf(*tables.params);
  const std::string article = "DEVICE_CLIENT_ARTICLE client";
  const std::map<std::string, std::string> targets = {
      {"GAME_FIRST_TUTORIAL_CLICK_ON_CLIENT", article},
      {"GAME_FIRST_TUTORIAL_PUT_CLIENT_ON_RUNNING_TRACK", "DEVICE_RUNNING_TRACK"},
      {"GAME_FIRST_TUTORIAL_CLICK_ON_RUNNING_TRACK_BUTTON", "DEVICE_RUNNING_TRACK sign"},
      {"GAME_FIRST_TUTORIAL_SEND_CLIENT_TO_SHOWER", "DEVICE_RUNNING_TRACK client"},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_FIRST_CLIENT", article},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_WALKING_TRACK", "DEVICE_WALKING_TRACK"},
      {"GAME_SECOND_TUTORIAL_WAIT_CLIENT_ON_WALKING_TRACK_TRAINING", "DEVICE_WALKING_TRACK sign"},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_SECOND_CLIENT", article},
      {"GAME_SECOND_TUTORIAL_CLICK_ON_RELAX_CHAIR", "DEVICE_RELAX_CHAIR"},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_START_COOKING", "DEVICE_JUICE plate"},
      {"GAME_THIRD_TUTORIAL_CLICK_ON_JUICE_TO_SEND_IT_TO_CLIENT", "DEVICE_JUICE plate"},
      {"GAME_FOURTH_TUTORIAL_STAFF_PLACE_INFORMATION", "STAFF_PLACE first spot"},
      {"GAME_FOURTH_TUTORIAL_STAFF_BUTTON_INFORMATION", "staff button"},
      {"GAME_FOURTH_TUTORIAL_BROKEN_DEVICE_DETECTED", "DEVICE_WALKING_TRACK sign"},
      {"GAME_FIFTH_TUTORIAL_BUY_BOXING_ROBOT", "DEVICE_BOXING_ROBOT sign"}};
  const Plumo::JsonDocument& document = tutorialDocument();
  ASSERT_TRUE(document.Root()["Tutorial"].IsObject());
  const Plumo::JsonDocument::Node steps = document.Root()["Tutorial"];
  const auto& levels = gameSystem::levelsSystem::Instance().GetList(0);
  std::set<std::string> checked;
  for (const std::string& member : steps.MemberNames()) {
    const Plumo::JsonDocument::Node step = steps[member];
    const Plumo::JsonDocument::Node window = step["Window"];
    const bool arrow = window.IsObject() && window["haveArrow"].Bool(false);
    const bool rect = step["haveRect"].Bool(false);
    const std::string group = step["group"].Text("");
    if (group.rfind("GAME_", 0) != 0 || (!arrow && !rect)) continue;
    const std::string name = step["name"].Text(member);
    const auto found = targets.find(name);
    ASSERT_NE(found, targets.end()) << name << ": a lesson step points at something no check knows";
    const std::string& piece = found->second;
    int shownOn = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
      const int number = static_cast<int>(n) + 1;
      if (gameSystem::tutorial::LessonLevel(group) != number) continue;
      ++shownOn;
      SCOPED_TRACE(name + " on level " + std::to_string(number));
      checked.insert(name);
      // The first piece of that name on the level's floor, or the HUD's.
      Rect target;
      bool known = false;
      for (const Piece& part : hud.pieces())
        if (part.what == piece) target = part.r, known = true;
      for (const auto& entry : levels[n]->devices) {
        for (const Piece& p : piecesOf(entry))
          if (!known && p.what == piece) target = p.r, known = true;
      }
      ASSERT_TRUE(known) << piece << " is not on the level";
      if (rect) {
        const Plumo::JsonDocument::Node at = step["clickingRect"];
        ASSERT_EQ(at.ArraySize(), 4u);
        const Rect r(at.At(0).Int(0), at.At(1).Int(0), at.At(2).Int(0), at.At(3).Int(0));
        EXPECT_TRUE(r.Contains(target.x + target.width / 2, target.y + target.height / 2))
            << "the rectangle " << Text(r) << " misses the middle of the " << piece << " "
            << Text(target);
      }
      if (!window.IsObject()) continue;
      const auto size = kWindowSizes.find(window["windowType"].Text("SMALL"));
      ASSERT_NE(size, kWindowSizes.end());
      const float left = static_cast<float>(window["windowPosX"].Int(0));
      const float top = static_cast<float>(window["windowPosY"].Int(0));
      const Rect box(static_cast<int>(left), static_cast<int>(top), size->second.first,
                     size->second.second);
      EXPECT_FALSE(Overlap(box, target))
          << "the window " << Text(box) << " covers the " << piece << " " << Text(target);
      if (!arrow) continue;
      const float tailX = left + static_cast<float>(window["arrowX"].Int(0));
      const float tailY = top + static_cast<float>(window["arrowY"].Int(0));
      const float destX = static_cast<float>(window["arrowDestX"].Int(0));
      const float destY = static_cast<float>(window["arrowDestY"].Int(0));
      const float dx = destX - tailX, dy = destY - tailY;
      const float length = std::hypot(dx, dy);
      ASSERT_GT(length, 0.0f);
      // The drawer turns the arrow by the side of the window's left edge the target lies on.
      if (dx != 0.0f) {
        EXPECT_EQ(dx < 0.0f, destX <= left) << "the arrow points away";
      }
      EXPECT_TRUE(target.Contains(static_cast<int>(destX), static_cast<int>(destY)))
          << "the arrow aims at (" << destX << ", " << destY << "), off the " << piece << " "
          << Text(target);
      const int tipX = static_cast<int>(tailX + dx / length * kArrowLength);
      const int tipY = static_cast<int>(tailY + dy / length * kArrowLength);
      EXPECT_TRUE(target.Contains(tipX, tipY))
          << "the arrow from (" << tailX << ", " << tailY << ") ends at (" << tipX << ", " << tipY
          << "), off the " << piece << " " << Text(target);
    }
    EXPECT_GE(shownOn, 1) << name << ": its lesson shows on no classic level";
  }
  EXPECT_EQ(checked.size(), targets.size());
}

// What a level lesson asks the player to do can be done on the level where it shows: the hire
// it asks for at the staff button is paid from the level's start money into a free staff slot,
// the walking track it asks to have repaired can break there, and the boxing robot it asks to
// buy is for sale there for no more than the money the lesson waits for.
TEST(FloorInView, LevelLessonsAskWhatTheirLevelAllows) {
  const ShippedTables& tables = shippedTables();
  ASSERT_TRUE(tables.error.empty()) << tables.error;
  const Plumo::TXML_params& params = *tables.params;
  ASSERT_FALSE(params.hireCosts.empty());
  using Record = gameSystem::levelsSystem::LevelRecord;
  const auto entry = [](const Record& r, const std::string& name) {
    for (const auto& d : r.devices)
      if (d.name == name) return &d;
    return static_cast<const gameSystem::levelsSystem::LevelDeviceEntry*>(nullptr);
  };
  const struct {
    const char* group;
    const char* ask;
    std::function<bool(const Record&, int)> possible;
  } asks[] = {
      {"GAME_FOURTH_TUTORIAL", "hire at the staff button",
       [&](const Record& r, int) {
         return r.startMoney >= params.hireCosts.front() && r.staffMax > r.staffAtStart;
       }},
      {"GAME_FOURTH_TUTORIAL", "have the broken walking track repaired",
       [&](const Record& r, int number) {
         return number >= Plumo::TDevice::kFirstBreakingLevel &&
                entry(r, "DEVICE_WALKING_TRACK") != nullptr;
       }},
      {"GAME_FIFTH_TUTORIAL", "buy the boxing robot",
       [&](const Record& r, int) {
         const auto* robot = entry(r, "DEVICE_BOXING_ROBOT");
         return robot != nullptr && robot->values[2] != 0 &&
                robot->values[4] <= TGame::kLessonMoney;
       }},
  };
  const auto& levels = gameSystem::levelsSystem::Instance().GetList(0);
  for (const auto& a : asks) {
    const int number = gameSystem::tutorial::LessonLevel(a.group);
    ASSERT_GE(number, 1) << a.group;
    ASSERT_LE(static_cast<std::size_t>(number), levels.size()) << a.group;
    EXPECT_TRUE(a.possible(*levels[static_cast<std::size_t>(number - 1)], number))
        << "level " << number << " cannot " << a.ask;
  }
}

// Every lesson arrow leaves its window's text readable: from its tail to its tip it stays out of
// the text's rectangle (the drawer's, by window type).
TEST(FloorInView, LessonArrowsLeaveTheirWindowsTextClear) {
  const std::map<std::string, Rect> kTextRects = {{"SMALL", Rect(30, 17, 239, 81)},
                                                  {"MEDIUM", Rect(20, 25, 241, 107)},
                                                  {"BIG", Rect(26, 27, 245, 166)}};
  const Plumo::JsonDocument& document = tutorialDocument();
  ASSERT_TRUE(document.Root()["Tutorial"].IsObject());
  const Plumo::JsonDocument::Node steps = document.Root()["Tutorial"];
  int arrows = 0;
  for (const std::string& member : steps.MemberNames()) {
    const Plumo::JsonDocument::Node window = steps[member]["Window"];
    if (!window.IsObject() || !window["haveArrow"].Bool(false)) continue;
    SCOPED_TRACE(steps[member]["name"].Text(member));
    ++arrows;
    const auto found = kTextRects.find(window["windowType"].Text("SMALL"));
    ASSERT_NE(found, kTextRects.end());
    const float left = static_cast<float>(window["windowPosX"].Int(0));
    const float top = static_cast<float>(window["windowPosY"].Int(0));
    const Rect textRect(static_cast<int>(left) + found->second.x,
                        static_cast<int>(top) + found->second.y, found->second.width,
                        found->second.height);
    const float tailX = left + static_cast<float>(window["arrowX"].Int(0));
    const float tailY = top + static_cast<float>(window["arrowY"].Int(0));
    const float dx = static_cast<float>(window["arrowDestX"].Int(0)) - tailX;
    const float dy = static_cast<float>(window["arrowDestY"].Int(0)) - tailY;
    const float length = std::hypot(dx, dy);
    ASSERT_GT(length, 0.0f);
    // The tail may sit on the text's edge; the shaft beyond it may not enter.
    for (float along = 4.0f; along <= kArrowLength; along += 2.0f) {
      const int x = static_cast<int>(std::lround(tailX + dx / length * along));
      const int y = static_cast<int>(std::lround(tailY + dy / length * along));
      ASSERT_FALSE(textRect.Contains(x, y))
          << "the arrow crosses the text " << Text(textRect) << " at (" << x << ", " << y << ")";
    }
  }
  EXPECT_GE(arrows, 20);
}

}  // namespace
}  // namespace datatree

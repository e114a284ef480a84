// The staff, client and comics tables of the settings.
#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "framework/util/StringUtils.h"
#include "framework/xml/XMLParser.h"
#include "game/data/DataLog.h"
#include "game/data/JsonDocument.h"
#include "game/data/TXML_params.h"

namespace Plumo {

namespace {

using Node = JsonDocument::Node;
using SettingsRect = TXML_params::Rect;
using SettingsPoint = TXML_params::Point;

// Used both for a numbered speed that is missing and as the fallback for reading one.
constexpr double kDefaultStaffSpeed = 2.0;
// Stands in for a first heart delta below 1 and fills the first delta of client types the file
// leaves out.
constexpr std::int32_t kDefaultPatienceStep = 3000;
// Besides kKeepType, the one negative value that LoadClients accepts for rand.
constexpr std::int32_t kRotatingTypes = -10;
// The fallback for a missing or unknown rand, equal to the header's default for clientRand.
constexpr std::int32_t kKeepType = -1;

SettingsRect PictureRectAt(const Node& s, std::uint32_t i) {
  return {s["pic_x"].At(i).Int(0), s["pic_y"].At(i).Int(0), s["pic_wid"].At(i).Int(0),
          s["pic_hei"].At(i).Int(0)};
}

// Grows a table to its full length with the default, reporting it when the file gave a section.
template <typename T>
void Pad(std::vector<T>& table, std::size_t size, const T& fallback, bool report,
         const std::string& what) {
  // Pad only grows a table. One that is already long enough, or longer, is left untouched and
  // unreported.
  if (table.size() >= size) return;
  if (report)
    ReportDataProblem(what + ": " + std::to_string(table.size()) + " of " + std::to_string(size) +
                      " entries");
  // Existing entries keep their places and the fallback fills the tail: nine entries padded to 14
  // gain five copies, after a report of "9 of 14 entries".
  table.resize(size, fallback);
}

// A cel count below 1 becomes 1.
void AtLeastOne(std::vector<std::int32_t>& table, const std::string& what) {
  for (std::int32_t& value : table) {
    if (value < 1) {
      ReportDataProblem(what + ": cel count below 1");
      value = 1;
    }
  }
}

// Each value is a separate bit, so a section's columns combine into one number and are tested with
// &: kImg, kRect and kDelay together give 19.
enum Columns : unsigned {
  kImg = 1,
  kRect = 2,
  kGrid = 4,
  kOffsets = 8,
  kDelay = 16,
};

// Tells which columns a client section carries. LoadClients uses it to choose what to read and
// PadClientTables to choose which short lists to report, so a section that gains a column must be
// changed here for both to follow.
unsigned ColumnsOf(const std::string& section) {
  if (section == "stand") return kImg | kRect | kDelay;
  if (section == "stand_thinking" || section == "stand_thinking_end" || section == "walkS" ||
      section == "fury") {
    return kImg | kRect | kGrid | kDelay;
  }
  if (section == "walkN" || section == "walkE") return kImg | kRect | kDelay;
  // Without kImg the entry count cannot come from img, so LoadClients counts pic_x for this
  // section.
  if (section == "walkW") return kRect | kDelay;
  // Every name not matched above ends here, so a new animation gets a grid and offsets but no
  // delay unless it is listed.
  return kImg | kRect | kGrid | kOffsets;
}

}  // namespace

// Compares the names in order; the index found is also the index into clientAnims, so both must
// keep the same order. The pointer refers into this object and must not outlive it.
const TXML_params::ClientAnim* TXML_params::ClientAnimation(const std::string& name) const {
  for (std::size_t i = 0; i < kClientAnims; ++i) {
    if (name == kClientAnimNames[i]) return &clientAnims[i];
  }
  return nullptr;
}

void TXML_params::LoadPerson(const JsonDocument& document) {
  const Node root = document.Root()["Personnel"];
  staffScale = root["scale"].Real(1.0);
  const Node speed = root["speed"];
  // Speeds are members named "0", "1", "2" and so on, not a list. Three members make the loop look
  // up exactly those three names; a gap is reported and still takes a slot, so later speeds keep
  // their index.
  const std::uint32_t speeds = speed.MemberCount();
  for (std::uint32_t i = 0; i < speeds; ++i) {
    const Node member = speed[std::to_string(i)];
    if (!member.Exists()) member.Problem("missing staff speed");
    staffSpeeds.push_back(member.Real(kDefaultStaffSpeed));
  }
  const Node staffs = root["staffs"];
  for (std::size_t a = 0; a < kStaffAnims; ++a) {
    const Node anim = staffs[kStaffAnimNames[a]];
    // pic_x sets the number of looks, and rectangle and cel counts are pushed together so that
    // both lists stay equally long.
    const std::uint32_t n = anim["pic_x"].ArraySize();
    for (std::uint32_t i = 0; i < n; ++i) {
      staffRects[a].push_back(PictureRectAt(anim, i));
      staffCels[a].push_back({anim["row"].At(i).Int(0), anim["col"].At(i).Int(0)});
    }
  }
  // Must follow the loop, as it fills the looks that were not read. When the whole staffs section
  // is absent the padding is silent.
  PadStaffTables(staffs.Exists());
  const Node box = root["box"];
  const std::uint32_t boxes = box["buy_cost"].ArraySize();
  for (std::uint32_t i = 0; i < boxes; ++i) {
    boxPrices.push_back(static_cast<float>(box["buy_cost"].At(i).Int(0)));
    boxCounts.push_back(box["num"].At(i).Int(0));
  }
  const Node costs = root["costs"];
  const std::uint32_t hires = costs.ArraySize();
  for (std::uint32_t i = 0; i < hires; ++i) hireCosts.push_back(costs.At(i).Int(0));
}

void TXML_params::PadStaffTables(bool present) {
  for (std::size_t a = 0; a < kStaffAnims; ++a) {
    const std::string what = std::string("personnel.json: /Personnel/staffs/") + kStaffAnimNames[a];
    Pad(staffRects[a], kStaffLooks, SettingsRect{}, present, what);
    Pad(staffCels[a], kStaffLooks, SettingsPoint{1, 1}, present, what);
    // Runs after padding, whose fallback is already (1, 1), so only counts read from the file can
    // be reported. A cel of (0, 4) is reported once and becomes (1, 4).
    for (SettingsPoint& cel : staffCels[a]) {
      if (cel.x < 1 || cel.y < 1) {
        ReportDataProblem(what + ": cel count below 1");
        cel.x = std::max(cel.x, 1);
        cel.y = std::max(cel.y, 1);
      }
    }
  }
}

void TXML_params::LoadClients(const JsonDocument& document) {
  const Node root = document.Root()["Clients"];
  for (std::size_t a = 0; a < kClientAnims; ++a) {
    const std::string section = kClientAnimNames[a];
    const Node s = root[section];
    if (!s.Exists()) continue;
    const unsigned columns = ColumnsOf(section);
    ClientAnim& anim = clientAnims[a];
    // The count comes from one column and drives all the others, which keeps the lists of this
    // section aligned by client type.
    const std::uint32_t n = s[(columns & kImg) ? "img" : "pic_x"].ArraySize();
    for (std::uint32_t t = 0; t < n; ++t) {
      if (columns & kImg) anim.img.push_back(SafeDataName(s["img"].At(t)));
      anim.rect.push_back(PictureRectAt(s, t));
      if (columns & kGrid) {
        anim.row.push_back(s["row"].At(t).Int(0));
        anim.col.push_back(s["col"].At(t).Int(0));
      }
      if (columns & kOffsets) {
        anim.offsetX.push_back(s["offsetX"].At(t).Int(0));
        anim.offsetY.push_back(s["offsetY"].At(t).Int(0));
      }
      if (columns & kDelay) anim.delay.push_back(s["delay"].At(t).Int(0));
      // The freeze frame is a column of this one section, so it is collected here, one per client
      // type, though it lives outside ClientAnim.
      if (section == "stand_thinking") {
        thinkingFreezeFrame.push_back(s["freeze_frame"].At(t).Int(0));
      }
    }
  }
  if (const Node s = root["stand_anim"]; s.Exists()) {
    const std::uint32_t n = s["freeze_delay"].ArraySize();
    for (std::uint32_t t = 0; t < n; ++t)
      standFreezeDelay.push_back(s["freeze_delay"].At(t).Int(0));
  }
  if (const Node s = root["move"]; s.Exists()) {
    const std::uint32_t n = s["speed"].ArraySize();
    for (std::uint32_t t = 0; t < n; ++t) {
      moveSpeed.push_back(static_cast<float>(s["speed"].At(t).Real(0.0)));
    }
  }
  if (const Node s = root["heart"]; s.Exists()) {
    const std::uint32_t n = s["num"].ArraySize();
    for (std::uint32_t t = 0; t < n; ++t) {
      heartNum.push_back(s["num"].At(t).Int(0));
      std::array<std::int32_t, 4> deltas{};
      for (std::size_t k = 0; k < deltas.size(); ++k) {
        // Keys count from 1 while the array counts from 0, so deltas[0] holds delta_1 and
        // deltas[3] holds delta_4.
        deltas[k] = s["delta_" + std::to_string(k + 1)].At(t).Int(0);
      }
      // Only the first delta has a lower limit: 0 is reported and becomes 3000, while the other
      // three are kept as read.
      if (deltas[0] < 1) {
        s["delta_1"].At(t).Problem("below 1");
        deltas[0] = kDefaultPatienceStep;
      }
      heartDeltas.push_back(deltas);
    }
  }
  if (const Node s = root["ClientsTypes"]; s.Exists()) {
    clientRand = s["rand"].Int(kKeepType);
    // Accepted values are -1, -10 and 1 to 14. A rand of 0 or 15 is reported and falls back to -1.
    const bool known = clientRand == kKeepType || clientRand == kRotatingTypes ||
                       (clientRand >= 1 && clientRand <= static_cast<std::int32_t>(kClientTypes));
    if (!known) {
      s["rand"].Problem("no such client type");
      clientRand = kKeepType;
    }
    voicesNum = s["voices_num"].Int(1);
  }
  // The order bubble's icon points, with the other settings that are not by type.
  const Node types = root["ClientsTypes"];
  for (std::size_t k = 0; k < ordersNum.size(); ++k) {
    const Node s = types["ordersnum" + std::to_string(k + 1)];
    // Sized before the section is looked up, so list k holds k + 1 points even when the file has
    // none, and a repeated load replaces them.
    ordersNum[k].assign(k + 1, SettingsPoint{});
    if (!s.Exists()) continue;
    // The single-item section names its keys x and y without a number. The others number them:
    // ordersnum3 reads x1, y1 up to x3, y3.
    if (k == 0) {
      ordersNum[k][0] = {s["x"].Int(0), s["y"].Int(0)};
      continue;
    }
    for (std::size_t i = 0; i <= k; ++i) {
      const std::string n = std::to_string(i + 1);
      ordersNum[k][i] = {s["x" + n].Int(0), s["y" + n].Int(0)};
    }
  }
  // Comes last because the sections above may leave lists short or empty. With no Clients root at
  // all, every table is still filled, but nothing is reported.
  PadClientTables(root.Exists());
}

void TXML_params::PadClientTables(bool present) {
  for (std::size_t a = 0; a < kClientAnims; ++a) {
    const std::string what = std::string("clients.json: /Clients/") + kClientAnimNames[a];
    const bool report = present;
    ClientAnim& anim = clientAnims[a];
    const unsigned columns = ColumnsOf(kClientAnimNames[a]);
    // Every list is padded even when the section has no such column, so it can be indexed by
    // client type; the column test only silences the report. The img list of walkW, for example,
    // is filled without one.
    Pad(anim.img, kClientTypes, std::string(), report && (columns & kImg), what + "/img");
    Pad(anim.rect, kClientTypes, SettingsRect{}, report, what + "/pic_x");
    Pad(anim.row, kClientTypes, 1, report && (columns & kGrid), what + "/row");
    Pad(anim.col, kClientTypes, 1, report && (columns & kGrid), what + "/col");
    // After padding with 1, only counts that came from the file can still be below 1.
    AtLeastOne(anim.row, what + "/row");
    AtLeastOne(anim.col, what + "/col");
    Pad(anim.offsetX, kClientTypes, 0, report && (columns & kOffsets), what + "/offsetX");
    Pad(anim.offsetY, kClientTypes, 0, report && (columns & kOffsets), what + "/offsetY");
    Pad(anim.delay, kClientTypes, 0, report && (columns & kDelay), what + "/delay");
  }
  const std::string what = "clients.json: /Clients/";
  Pad(thinkingFreezeFrame, kClientTypes, 0, present, what + "stand_thinking/freeze_frame");
  Pad(standFreezeDelay, kClientTypes, 0, present, what + "stand_anim/freeze_delay");
  Pad(moveSpeed, kClientTypes, 1.0f, present, what + "move/speed");
  Pad(heartNum, kClientTypes, 1, present, what + "heart/num");
  // These deltas match the correction in LoadClients: a first step of 3000 and zeros for the rest.
  Pad(heartDeltas, kClientTypes, {kDefaultPatienceStep, 0, 0, 0}, present, what + "heart");
}

void TXML_params::LoadComicsSettings() {
  const std::uint32_t start = KMiscTools::getMilliseconds();
  ReadComicsSettings();
  static_cast<void>(KMiscTools::getMilliseconds() - start);
}

namespace {

void ReadComics(XMLParser& reader, std::vector<std::int32_t>& comics) {
  const std::wstring prefix = L"Comics_";
  XMLElement element;
  while (reader.NextElement(&element)) {
    // Only opening elements directly under Settings/Show count; closing ones would otherwise add
    // the same comic twice.
    if (element.type != XMLElement::TYPE_START || element.section != L"Settings/Show") continue;
    if (element.value.find(prefix) == std::wstring::npos) continue;
    // Takes at most two characters after the seven of the prefix, so Comics_12 yields "12". The
    // size test gives a bare prefix an empty string.
    const std::wstring digits =
        element.value.size() > prefix.size() ? element.value.substr(prefix.size(), 2) : L"";
    std::int32_t number = 0;
    // A failed conversion still pushes an entry, with 0 as its number.
    if (!StringToInt(digits, number)) number = 0;
    comics.push_back(number);
  }
}

}  // namespace

void TXML_params::ReadComicsSettings() {
  XMLParser reader;
  // When the file cannot be opened, comics stays as it was.
  if (!reader.OpenFile(std::string(kComicsFile))) return;
  ReadComics(reader, comics);
}

void TXML_params::ReadComicsSettingsText(const std::string& text) {
  XMLParser reader;
  if (!reader.OpenData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                       L"comics_settings.xml")) {
    return;
  }
  // Shares the element loop with the file route, so both apply the same filter and append in
  // document order.
  ReadComics(reader, comics);
}

}  // namespace Plumo

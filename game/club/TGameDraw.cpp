// The level's floor pass: the static objects sorted by their foot, merged with the walking bodies
// by depth, then the "closed" sign, the HUD (zone, trophy, clock, smile bar, money, title), the
// folders, the task board, the particles and the level banner.
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "framework/widgets/Widget.h"
#include "game/club/DeviceSystem.h"
#include "game/club/HandObject.h"
#include "game/club/HudBars.h"
#include "game/club/Object.h"
#include "game/club/Staff_manager.h"
#include "game/club/TBody.h"
#include "game/club/TGame.h"
#include "game/club/TGameUIZone.h"
#include "game/club/TaskList.h"
#include "game/club/UI_button.h"
#include "game/club/UI_folder_manager.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/menus/interior/interierManager.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TGameWidget.h"
#include "game/shell/TweenEffect.h"
#include "game/shell/particles/ParticleSystem.h"

namespace {

// Paints one frame of the level from back to front, so whatever is drawn later covers what came
// before. SortStaticObjects gathers the standing objects into staticObjects in ascending foot
// order. Each Draw has MergeDrawLists weave that list with bodies into drawList, then paints it
// and lays the HUD and the panels on top. The merge compares but does not sort, so both of its
// inputs must already be ascending when Draw runs. Times are counted in ticks, a hundred to the
// second, and turned into text here.
const Plumo::Color kBlack(0, 0, 0, 255);
constexpr std::int32_t kTicksPerSecond = 100;
// The gold and silver limits are tested one second late.
constexpr std::int32_t kGraceTicks = 100;
constexpr std::int32_t kLevelsPerStage = 8;
constexpr std::int32_t kLevelTitleX = 50, kLevelTitleY = 10;
constexpr std::int32_t kStageTitleX = 57, kStageTitleY = 12;
constexpr std::int32_t kScreenWidth = 1024, kScreenHeight = 768;

float FootY(Plumo::Object* object) {
  float fx = 0.0f;
  float fy = 0.0f;
  object->GetFootPoint(fx, fy);
  return fy;
}

// Two digits at least, as "%02d" gives.
std::wstring TwoDigits(std::int32_t n) {
  std::wstring text = std::to_wstring(n);
  // A negative number is left as it is: -5 already fills two places, as it does with the format.
  if (n >= 0 && n < 10) text.insert(0, 1, L'0');
  return text;
}

// "mm:ss" of whole seconds; minutes are not capped.
std::wstring MinutesSeconds(std::int32_t ticks) {
  // Part seconds are dropped: 7534 ticks are 75 seconds and give "01:15", and 600000 ticks give
  // "100:00".
  const std::int32_t seconds = ticks / kTicksPerSecond;
  return TwoDigits(seconds / 60) + L":" + TwoDigits(seconds % 60);
}

void Write(Plumo::Graphics* g, const std::wstring& text, std::int32_t x, std::int32_t y) {
  g->WriteString(text, x, y, -1, Plumo::JUSTIFY_LEFT);
}

}  // namespace

// Appends to the list without clearing it and may pass null entries on; SortStaticObjects does the
// clearing before and the null removal after.
void TGame::CollectStaticObjects(std::vector<Plumo::Object*>& list) {
  if (uiFolderManager != nullptr) uiFolderManager->CollectObjects(list);
  if (interiorManager != nullptr) interiorManager->AddObjects(list);
  if (deviceSystem != nullptr)
    list.insert(list.end(), deviceSystem->devices.begin(), deviceSystem->devices.end());
  if (staffManager != nullptr) staffManager->AppendStaff(list);
  list.insert(list.end(), handObjects.begin(), handObjects.end());
}

// Draw does not call this. The merge takes staticObjects as it stands, so after an object is added
// or moves the list needs a new sort before the depth order is right again.
void TGame::SortStaticObjects() {
  ++sortRequests;
  staticObjects.clear();
  CollectStaticObjects(staticObjects);
  // Nulls must go before the feet are read, because FootY dereferences its argument.
  std::erase(staticObjects, nullptr);
  // An exchange sort by foot y: equal feet are never swapped with each other directly.
  const std::size_t n = staticObjects.size();
  // Each foot is asked for once and kept beside its object; the two arrays are swapped together so
  // that index i means the same object in both.
  std::vector<float> feet(n);
  for (std::size_t i = 0; i < n; ++i) feet[i] = FootY(staticObjects[i]);
  // Feet 30, 10, 20 become 10, 30, 20 in the first round and 10, 20, 30 in the second. Equal feet
  // can still change places through a third object: 5a, 5b, 3 ends as 3, 5b, 5a. The bound is
  // written i + 1 < n because n - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (feet[j] < feet[i]) {
        std::swap(feet[i], feet[j]);
        std::swap(staticObjects[i], staticObjects[j]);
      }
    }
  }
}

void TGame::MergeDrawLists() {
  drawList.clear();
  hiddenList.clear();
  // Hidden objects are set aside in hiddenList, so Draw passes over them.
  const auto emit = [this](Plumo::Object* object) {
    if (object == nullptr) return;
    (object->hidden ? hiddenList : drawList).push_back(object);
  };
  const std::size_t staticCount = staticObjects.size();
  const std::size_t dynamicCount = bodies.size();
  // The longer list leads; on equal keys its element comes first.
  const bool staticOuter = staticCount > dynamicCount;
  // Equal counts make the bodies lead. Which of two things at the same depth is painted on top
  // therefore depends on the sizes of the lists.
  const std::size_t outerCount = staticOuter ? staticCount : dynamicCount;
  const std::size_t innerCount = staticOuter ? dynamicCount : staticCount;
  const auto element = [&](bool fromStatic, std::size_t i) -> Plumo::Object* {
    return fromStatic ? staticObjects[i] : static_cast<Plumo::Object*>(bodies[i]);
  };
  // Objects are placed by their foot point and bodies by their own y, so the two have to be in the
  // same coordinates.
  const auto key = [&](bool fromStatic, std::size_t i) {
    return fromStatic ? FootY(staticObjects[i]) : bodies[i]->y;
  };
  // inner only moves forward, so each element goes out once. With objects at 10, 20, 30 and bodies
  // at 15, 30 the order is 10, 15, 20, the object at 30, then the body at 30.
  std::size_t inner = 0;
  for (std::size_t outer = 0; outer < outerCount; ++outer) {
    const float outerKey = key(staticOuter, outer);
    while (inner < innerCount && key(!staticOuter, inner) < outerKey) {
      emit(element(!staticOuter, inner));
      ++inner;
    }
    emit(element(staticOuter, outer));
  }
  // What is left stands level with or in front of the last leading element; without this loop the
  // nearest ones would not be drawn.
  for (; inner < innerCount; ++inner) emit(element(!staticOuter, inner));
}

void TGame::Draw(Plumo::Graphics* g) {
  if (g == nullptr) return;
  // Paired with the PopState at the end; a return added between the two would leave the state
  // stack unbalanced.
  g->PushState();
  const std::int32_t width = owner != nullptr ? owner->mWidth : kScreenWidth;
  const std::int32_t height = owner != nullptr ? owner->mHeight : kScreenHeight;
  g->ClipRect(0, 0, width, height);
  g->SetColor(kBlack);

  MergeDrawLists();
  for (Plumo::Object* object : drawList) object->Draw(*g);
  DrawClosedSign(g);
  DrawHUD(g);
  if (uiFolderManager != nullptr) uiFolderManager->Draw(*g);
  if (taskList != nullptr) taskList->DrawBoard(*g);

  g->SetColor(Plumo::Color::White);
  if (particles != nullptr) particles->Render(g);

  g->SetFont(FONT_ARIAL_11);
  g->SetColor(Plumo::Color::White);
  if (Plumo::Levels_Manager::Instance().IsClassic() && (won || startBannerActive) &&
      bannerTween != nullptr)
    bannerTween->Draw(g, -1, 0, 0);
  g->SetColor(kBlack);
  g->PopState();
}

void TGame::DrawClosedSign(Plumo::Graphics* g) {
  Plumo::PlumoImage* sign = closedSign.Get();
  if (g == nullptr || !doorClosed || sign == nullptr) return;
  std::int32_t x = Plumo::TruncFloat(closedSignPos.x);
  Plumo::PlumoImage* door = interiorManager != nullptr && interiorManager->doorPlaced &&
                                    !interiorManager->doorImage.empty()
                                ? interiorManager->doorImage.front().Get()
                                : nullptr;
  // Centres the sign on one cel of the door, not on the whole picture: a cel 120 wide and a sign
  // 80 wide give doorX + 20, and a sign 140 wide gives doorX - 10. The height still comes from
  // closedSignPos.
  if (door != nullptr) x = interiorManager->doorX + (door->GetCelWidth() - sign->GetWidth()) / 2;
  g->DrawImage(sign, x, Plumo::TruncFloat(closedSignPos.y));
}

void TGame::DrawHUD(Plumo::Graphics* g) {
  if (g == nullptr) return;
  if (uiZone != nullptr && !uiZone->images.empty())
    g->DrawImage(uiZone->images.front().Get(), Plumo::TruncFloat(uiZone->x),
                 Plumo::TruncFloat(uiZone->y));
  if (trophyTween != nullptr) trophyTween->Draw(g, -1, 0, 0);
  DrawClock(g, elapsed);

  if (params != nullptr) {
    // The zone's first picture is its panel and the second the star of the smile bar; with fewer
    // than two the bar gets null.
    Plumo::PlumoImage* star =
        uiZone != nullptr && uiZone->images.size() > 1 ? uiZone->images[1].Get() : nullptr;
    Plumo::DrawSmileBar(*g, *params, smiles, smileCap, star);
  }

  g->SetFont(FONT_MAIN);
  g->SetColor(Plumo::Color::White);
  const Plumo::TXML_params::Point moneyAt =
      params != nullptr ? params->moneyValue : Plumo::TXML_params::Point{};
  Plumo::WriteCentred(*g, std::to_wstring(money), moneyAt.x, moneyAt.y);

  const Plumo::Levels_Manager& levels = Plumo::Levels_Manager::Instance();
  const std::int32_t stage = levels.GetStageOfLevel(-1);
  if (levels.IsClassic()) {
    // Places run from 1 to 8, so a remainder of 0 means the last one: level 11 is place 3 and
    // level 16 is place 8.
    std::int32_t place = levels.GetCurrentLevel() % kLevelsPerStage;
    if (place == 0) place = kLevelsPerStage;
    Write(g,
          Plumo::DefaultText(L"IDS_UI_TITLE_LEVEL") + L" " + std::to_wstring(stage) + L"-" +
              std::to_wstring(place),
          kLevelTitleX, kLevelTitleY);
  } else {
    Write(g, Plumo::DefaultText(L"IDS_UI_TITLE_STAGE") + L" " + std::to_wstring(stage),
          kStageTitleX, kStageTitleY);
  }
}

// Leaves its font and colour set, which is why DrawHUD chooses its own again before the money is
// written.
void TGame::DrawClock(Plumo::Graphics* g, std::int32_t ticks) {
  if (g == nullptr) return;
  const Plumo::TXML_params::Point none{};
  if (!Plumo::Levels_Manager::Instance().IsClassic()) {
    const std::int32_t seconds = ticks / kTicksPerSecond;
    const std::int32_t hours = seconds / 3600;
    // 372500 ticks are 3725 seconds: 1 hour, 125 / 60 = 2 minutes and 5 seconds left, shown as
    // "01:02:05".
    const std::int32_t minutes = (seconds - 3600 * hours) / 60;
    const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
    const Plumo::TXML_params::Point at = params != nullptr ? params->survRelaxCurrTime : none;
    g->SetFont(FONT_MAIN);
    g->SetColor(Plumo::Color::White);
    Write(g, TwoDigits(hours) + L":" + TwoDigits(minutes) + L":" + TwoDigits(rest), at.x, at.y);
    return;
  }
  // The record cached when the level was built; its own copies without one.
  const std::int32_t gold = record != nullptr ? record->goldTime : goldTime;
  const std::int32_t silver = record != nullptr ? record->silverTime : silverTime;
  // With gold at 6000, tick 6100 still shows gold and tick 6101 switches to silver. Silver then
  // stays on show however late it gets.
  const std::int32_t limit = ticks - kGraceTicks > gold ? silver : gold;
  const Plumo::TXML_params::Point current = params != nullptr ? params->currTime : none;
  const Plumo::TXML_params::Point limitAt = params != nullptr ? params->limitTime : none;
  g->SetFont(FONT_TITLE);
  g->SetColor(Plumo::Color::White);
  Write(g, MinutesSeconds(ticks), current.x, current.y);
  // Parts of the colour that the parameters do not give stay 0, so without any the limit is
  // written in black.
  std::int32_t rgb[3] = {0, 0, 0};
  if (params != nullptr)
    for (std::size_t i = 0; i < 3 && i < params->timeColor.size(); ++i)
      rgb[i] = params->timeColor[i];
  g->SetFont(FONT_MAIN);
  g->SetColor(Plumo::Color(rgb[0], rgb[1], rgb[2], 255));
  Write(g, MinutesSeconds(limit), limitAt.x, limitAt.y);
}

// The information window's texts and its direction marker.
#include <cmath>

#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/PlumoFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/StringUtils.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/data/TXML_params.h"
#include "game/map/Map.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenShared.h"
#include "game/shell/TInstances.h"
#include "game/shell/TweenEffect.h"

namespace Plumo {

namespace {

constexpr float kThreeHalvesPi = 4.712389f;

// Word-wrapped and centred in a box of the width, centred in its height below top.
void WriteBoxed(Graphics* g, const std::wstring& text, std::int32_t left, std::int32_t top,
                std::int32_t width, std::int32_t height) {
  // Half the spare height goes above the text: 40 high in a box of 60 starts 10 below top. Text
  // taller than the box starts above top by half the excess.
  const std::int32_t h = g->GetWordWrappedHeight(text, width, -1, JUSTIFY_CENTER);
  g->WriteWordWrapped(text, left, top + (height - h) / 2, width, -1, JUSTIFY_CENTER, true);
}

void WriteCentredAt(Graphics* g, const std::wstring& text, Point at) {
  g->WriteString(text, at.x, at.y, -1, JUSTIFY_CENTER);
}

std::int32_t TextWidth(Graphics* g, const std::wstring& text) {
  PlumoFont* font = g->GetFont();
  return font != nullptr ? font->StringWidth(text) : 0;
}

// The left edge of a line centred on x.
std::int32_t CentredLeft(Graphics* g, const std::wstring& text, std::int32_t x) {
  return x + (-1 - TextWidth(g, text)) / 2;
}

// A label of the level window: its text and a colon.
std::wstring Labelled(const wchar_t* key) { return DefaultText(key) + L":"; }

}  // namespace

void Map::DrawInfoWindow(Graphics* g) {
  if (!mInfoTween) return;
  // The window goes first because the texts and the marker are painted over it.
  mInfoTween->Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  DrawInfoTexts(g);
  DrawInfoMarker(g);
}

void Map::DrawInfoTexts(Graphics* g) {
  if (!mInfoTween) return;
  const std::int32_t x = mInfoTween->mX;
  // The tween's vertical offset is added so that the texts move along with the window picture.
  // DrawInfoMarker repeats the sum for the same reason.
  const std::int32_t y = mInfoTween->mY + static_cast<std::int32_t>(screenshared::Channel(
                                              *mInfoTween, TweenEffect::kOffsetY));
  g->PushState();
  // The value from GetFirstKeyTime serves as the alpha of the texts, and again as that of the
  // marker, so the two fade together.
  g->SetColor(Color(255, 255, 255, mInfoTween->GetFirstKeyTime()));
  g->SetColorizeImages(true);
  g->SetFont(FONT_TUTORIAL);
  const auto count = static_cast<std::int32_t>(mBonusIcons.size());
  // In the award room this branch takes every kind but 'Z', so a window of kind 'P' or 'R' gets no
  // text there. The item is checked against the list because ReloadJSON sets it to -1.
  if (mInAwardRoom && mInfoKind != 'Z') {
    // Only a bonus window has a bonus to tell of.
    if (mInfoKind == 'B' && mInfoItem >= 0 && mInfoItem < count) {
      const std::int32_t uid = mBonusIcons[static_cast<std::size_t>(mInfoItem)]->mUid;
      const wchar_t* key = mInfoBonusInactive ? L"IDS_MAP_BONUS_INACTIVE_" : L"IDS_MAP_BONUS_";
      WriteBoxed(g, DefaultText(key + std::to_wstring(uid)), x + 31, y + 25, 233, 60);
    }
  } else if (mInfoKind == 'Z') {
    WriteBoxed(g, DefaultText(L"IDS_MAP_STAR_INFO"), x + 27, y + 25, 229, 127);
  } else if (mInfoKind == 'R') {
    // The text follows the live hover, not mInfoItem, so it is gone once the mouse has left the
    // stage, even if the window is still being drawn.
    const std::int32_t s = mHoverRelaxStage;
    if (s != -1) {
      std::wstring text;
      // The stage before must be open before this one can be bought. FindHoveredRelaxStage starts
      // at stage 1, so s - 1 does not fall below 0.
      if (!StagePointOpen(s - 1)) {
        text = DefaultText(L"IDS_RELAX_BUY_UNLOCK_PREVIOUS_FIRST");
      } else {
        text = DefaultText(L"IDS_RELAX_BUY_YOU_CAN_UNLOCK") +
               StrFormat(L" %d ", GetRelaxStageCost(s)) +
               DefaultText(L"IDS_RELAX_BUY_YOU_CAN_UNLOCK_2");
      }
      WriteBoxed(g, text, x + 37, y + 25, 224, 67);
    }
  } else if (mInfoKind == 'P') {
    DrawPointTexts(g, x, y);
  }
  g->PopState();
}

void Map::DrawPointTexts(Graphics* g, std::int32_t x, std::int32_t y) {
  const auto at = [&](std::int32_t line) {
    const Point offset = GetInfoTextOffset(line - 1);
    return Point(x + offset.x, y + offset.y);
  };
  Levels_Manager& levels = Levels_Manager::Instance();
  const std::int32_t level = mInfoPointLevel;
  if (!levels.IsClassic()) {
    WriteCentredAt(g, DefaultText(L"IDS_MAP_Info_window_Title_Stage") + StrFormat(L" %d", level),
                   at(1));
    const std::wstring mode =
        DefaultText(levels.IsRelax() ? L"IDS_MAP_Info_window_Point_Text_Relax"
                                     : L"IDS_MAP_Info_window_Point_Text_Survival");
    const Point line = at(12);
    // Only Survival looks a best time up; -1 stands for none, and Relax gets it directly so that
    // it prints the mode alone.
    const std::int32_t best = levels.IsSurvival()
                                  ? GamePlay::Profile::Instance().GetInteger(
                                        L"survivalLevelTime_" + std::to_wstring(level), -1)
                                  : -1;
    if (best == -1) {
      WriteCentredAt(g, mode, line);
      return;
    }
    // The time is kept in hundredths of a second: 366100 gives 3661 seconds, printed as 01:01:01.
    const std::int32_t seconds = best / 100;
    // With a best time there are two texts for one line, so they are set 10 below and 10 above its
    // place.
    WriteCentredAt(g,
                   DefaultText(L"IDS_MAP_Info_window_Point_BestTime_Survival") +
                       StrFormat(L" %0*d:%0*d:%0*d", 2, seconds / 3600, 2, seconds % 3600 / 60, 2,
                                 seconds % 60),
                   Point(line.x, line.y + 10));
    WriteCentredAt(g, mode, Point(line.x, line.y - 10));
    return;
  }
  // The last level of a stage divides evenly and would land in the next one. Level 16 first gives
  // stage 3, place 0, and is corrected to 2 - 8; level 17 gives 3 - 1 without correction.
  std::int32_t stage = level / 8 + 1;
  std::int32_t inStage = level % 8;
  if (inStage == 0) {
    inStage = 8;
    stage -= 1;
  }
  WriteCentredAt(
      g, DefaultText(L"IDS_MAP_Info_window_Title_Level") + StrFormat(L" %d - %d", stage, inStage),
      at(1));
  const TXML_params* params = TInstances::Instance().Params;
  const std::int32_t last = params != nullptr ? params->gameCompleteLevel : -1;
  // The current level has no result yet and shows dashes. Once mCurrentLevel equals the
  // game-complete level, no level counts as current and the stored numbers are printed.
  const bool current = level == mCurrentLevel && mCurrentLevel != last;
  const auto label = [&](const wchar_t* key, std::int32_t line) {
    WriteCentredAt(g, Labelled(key), at(line));
  };
  const auto plain = [&](const std::wstring& text, std::int32_t line) {
    const Point p = at(line);
    g->WriteString(text, p.x, p.y, -1, JUSTIFY_LEFT);
  };
  label(L"IDS_MAP_Info_window_Point_Time", 2);
  // Hundredths again, but without hours: 12500 gives 125 seconds, printed as 02:05, and from 100
  // minutes on the first field simply grows wider.
  const std::int32_t seconds = mInfoPointTime / 100;
  plain(current ? std::wstring(L"    -")
                : StrFormat(L"%0*d:%0*d", 2, seconds / 60, 2, seconds - 60 * (seconds / 60)),
        3);
  label(L"IDS_MAP_Info_window_Point_Level", 4);
  WriteCentredAt(g, current ? std::wstring(L"-") : StrFormat(L"%d", mInfoPointServed), at(5));
  label(L"IDS_MAP_Info_window_Point_SmilesNum", 6);
  WriteCentredAt(g,
                 current ? StrFormat(L"- / %d", mInfoPointSmilesTotal)
                         : StrFormat(L"%d / %d", mInfoPointSmiles, mInfoPointSmilesTotal),
                 at(7));
  label(L"IDS_MAP_Info_window_Point_BestTime", 8);
  plain(StrFormat(L"%d", mLevelRecord), 9);
  if (!mLevelRecordHolder.empty()) {
    const std::wstring by = Labelled(L"IDS_MAP_Info_window_Point_BestTime_Name");
    WriteCentredAt(g, by, at(11));
    // A long name starts a space after its label rather than running into it.
    const Point name = at(10);
    // Label and name are centred on separate spots and can collide. With x at 0, a label 100 wide
    // centred on 103 ends at 153, and a space of 5 makes 158 the earliest start. A name 30 wide
    // centred on 176 starts at 161 and stays centred; one 60 wide would start at 146 and is
    // written from 158 instead.
    const std::int32_t labelRight = CentredLeft(g, by, at(11).x) + TextWidth(g, by);
    const std::int32_t nameLeft = CentredLeft(g, mLevelRecordHolder, name.x);
    const std::int32_t earliest = labelRight + TextWidth(g, L" ");
    if (nameLeft >= earliest)
      WriteCentredAt(g, mLevelRecordHolder, name);
    else
      g->WriteString(mLevelRecordHolder, earliest, name.y, -1, JUSTIFY_LEFT);
  }
}

void Map::DrawInfoMarker(Graphics* g) {
  if (!mInfoTween) return;
  const std::int32_t x = mInfoTween->mX;
  const std::int32_t y = mInfoTween->mY + static_cast<std::int32_t>(screenshared::Channel(
                                              *mInfoTween, TweenEffect::kOffsetY));
  const std::int32_t right = mInAwardRoom ? 270 : 260;
  const std::int32_t below =
      mInAwardRoom ? 100 : (Levels_Manager::Instance().IsClassic() ? 160 : 90);
  // The marker leaves from the window corner nearest the target, named by the code that placement
  // stored. With another code the attach point keeps its last value.
  switch (mInfoCorner) {
    case 1:
      mInfoAttachX = x + 25;
      mInfoAttachY = y + 25;
      break;
    case -1:
      mInfoAttachX = x + right;
      mInfoAttachY = y + 25;
      break;
    case 2:
      mInfoAttachX = x + 25;
      mInfoAttachY = y + below;
      break;
    case -2:
      mInfoAttachX = x + right;
      mInfoAttachY = y + below;
      break;
    default:
      break;
  }
  PlumoImage* marker = mDirectionImage.Get();
  const auto dx = static_cast<float>(mInfoAnchorX - mInfoAttachX);
  // Screen y grows downwards, so the difference is taken the other way round to make upwards
  // positive for atan2.
  const auto dy = static_cast<float>(mInfoAttachY - mInfoAnchorY);
  // A marker on its own anchor points nowhere.
  if (marker == nullptr || (dx == 0.0f && dy == 0.0f)) return;
  // A target straight above gives a quarter turn from atan2, and the three quarters added make a
  // full turn: the picture is drawn unrotated, so it has to point up in its file.
  const float angle = std::atan2(dy, dx) + kThreeHalvesPi;
  const Point pivot = mDirectionOffset;
  Transform transform;
  // Measured from the picture's centre, the pivot pixel lies at pivot - size / 2. This step brings
  // it to the origin so that the rotation leaves it in place. The later shift by the pivot cancels
  // against the draw position, and the pivot lands exactly on the attach point.
  transform.Translate(static_cast<float>(marker->GetWidth() / 2 - pivot.x),
                      static_cast<float>(marker->GetHeight() / 2 - pivot.y));
  transform.RotateRad(angle);
  transform.Translate(static_cast<float>(pivot.x), static_cast<float>(pivot.y));
  g->PushState();
  g->SetColorizeImages(true);
  g->SetColor(Color(255, 255, 255, mInfoTween->GetFirstKeyTime()));
  g->DrawImageTransform(marker, transform, static_cast<float>(mInfoAttachX - pivot.x),
                        static_cast<float>(mInfoAttachY - pivot.y));
  g->PopState();
}

}  // namespace Plumo

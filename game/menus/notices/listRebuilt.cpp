#include "game/menus/notices/listRebuilt.h"

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/menus/notices/corruptedProfile.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"

namespace Plumo {

namespace {

constexpr std::int32_t kListRebuiltTextTop = 83;

}  // namespace

listRebuilt::listRebuilt(std::vector<std::wstring> namesNotFound)
    : DialogMakeUp(Answers::kEachPress), mNamesNotFound(std::move(namesNotFound)) {
  LoadLayout();
  mNoButton->SetVisible(false);
  mNoOffsetX = corruptedProfile::kHiddenButtonX;
  Resize(mX, mY, mWidth, mHeight);
}

listRebuilt::~listRebuilt() = default;

void listRebuilt::LoadLayout() {
  GameScreens::LoadDialogLayout(*this, L"corruptedProfile", true);
  LoadFrame();
  DressButtons(mButtonImages);
  mYesButton->mLabel = OkLabel();
}

std::wstring listRebuilt::GetTitle() const {
  return DefaultText(L"IDS_LIST_REBUILT_TITLE", L"Player list");
}

std::wstring listRebuilt::GetText() const {
  if (mNamesNotFound.empty())
    return DefaultText(L"IDS_LIST_REBUILT_BODY",
                       L"The player list was damaged and has been rebuilt. Your progress is kept.");
  std::wstring names;
  for (const std::wstring& name : mNamesNotFound) names += (names.empty() ? L"" : L", ") + name;
  return DefaultText(L"IDS_LIST_REBUILT_NOT_FOUND",
                     L"The player list was damaged and has been rebuilt. Not found by name:") +
         L" " + names + L".";
}

void listRebuilt::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_MAIN, GetTitle(), dy);
  DrawWrappedText(g, GetText(), mFrameX + kNoticeTextLeft, mFrameY + dy + kListRebuiltTextTop,
                  kNoticeTextWidth);
}

}  // namespace Plumo

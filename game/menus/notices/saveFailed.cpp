#include "game/menus/notices/saveFailed.h"

#include <cstring>

#include "framework/controls/DialogButton.h"
#include "framework/graphics/Graphics.h"
#include "game/data/Profile.h"
#include "game/menus/notices/DialogLayout.h"
#include "game/menus/notices/corruptedProfile.h"
#include "game/shell/DefaultText.h"
#include "game/shell/ResourceIds.h"
#include "platform/crt/Crt.h"
#include "platform/text/Utf.h"

namespace Plumo {

namespace {

constexpr std::int32_t kSaveFailedTextTop = 83;

}  // namespace

std::wstring SaveFailureWhereAndWhy(const GamePlay::Profile& profile) {
  const std::string folder = platform::resolvePath(profile.SaveFolder().c_str());
  const int error = profile.SaveError();
  return platform::utf8ToUtf16(folder) + L": " +
         platform::utf8ToUtf16(error != 0 ? std::strerror(error) : "unknown error");
}

saveFailed::saveFailed(std::wstring whereAndWhy)
    : DialogMakeUp(Answers::kEachPress), mWhereAndWhy(std::move(whereAndWhy)) {
  LoadLayout();
  mNoButton->SetVisible(false);
  mNoOffsetX = corruptedProfile::kHiddenButtonX;
  Resize(mX, mY, mWidth, mHeight);
}

saveFailed::~saveFailed() = default;

void saveFailed::LoadLayout() {
  GameScreens::LoadDialogLayout(*this, L"corruptedProfile", true);
  LoadFrame();
  DressButtons(mButtonImages);
  mYesButton->mLabel = OkLabel();
}

std::wstring saveFailed::GetTitle() const {
  return DefaultText(L"IDS_SAVE_FAILED_TITLE", L"Error!");
}

std::wstring saveFailed::GetText() const {
  return DefaultText(L"IDS_SAVE_FAILED_BODY",
                     L"Your progress cannot be saved. What you play now is lost when the game "
                     L"ends. Folder") +
         L" " + mWhereAndWhy + L".";
}

void saveFailed::DrawTexts(Graphics& g, std::int32_t dy) {
  DrawTitle(g, FONT_MAIN, GetTitle(), dy);
  DrawWrappedText(g, GetText(), mFrameX + kNoticeTextLeft, mFrameY + dy + kSaveFailedTextTop,
                  kNoticeTextWidth);
}

}  // namespace Plumo

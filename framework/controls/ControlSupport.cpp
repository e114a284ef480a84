/*
 * Forwards what the controls ask to the global application object and gives a neutral answer when
 * there is none: setters do nothing, queries return false or an empty value, and focus counts as
 * held.
 */
#include "framework/controls/ControlSupport.h"

#include "framework/app/PlumoAppBase.h"
#include "framework/fonts/SharedFontCache.h"
#include "framework/util/PathUtils.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Plumo::controls {

void SetCursor(int cursor) {
  if (gApp != nullptr) gApp->SetCursor(cursor);
}

// The application behind the widget's own manager comes first; gApp is the fallback for a null
// widget or one that has no manager.
bool AppHasFocus(Widget* w) {
  PlumoAppBase* app = gApp;
  if (w != nullptr && w->mManager != nullptr && w->mManager->mApp != nullptr) {
    app = w->mManager->mApp;
  }
  return app == nullptr || app->IsForeground();
}

bool RunLoopEnded() { return gApp != nullptr && gApp->HasRunLoopEnded(); }

void SetClipboard(const std::wstring& text) {
  if (gApp != nullptr) gApp->SetClipboard(text);
}

std::wstring GetClipboard() { return gApp != nullptr ? gApp->GetClipboard() : std::wstring(); }

SharedItemRef<PlumoFont> GetArialFont(const std::wstring& variant) {
  SharedFontCache* cache = gApp != nullptr ? gApp->GetSharedFontCache() : nullptr;
  if (cache == nullptr) return SharedItemRef<PlumoFont>();
  return cache->GetSharedFont(GetWindowsFontsFolder() + L"arial.ttf", variant, nullptr);
}

}  // namespace Plumo::controls

/*
 * Connects a running level to the widget system: updates, drawing, keys, mouse and button events
 * arrive here and are handed to the level object. The level is made in the constructor and used
 * without null checks, so it must exist as long as events can arrive. The task dialog runs beside
 * it: it is opened on request, polled after each level update, and closed once it reports its done
 * result, whereupon the level resumes and this widget takes the focus back.
 */
#include "game/shell/TGameWidget.h"

#include <utility>

#include "framework/app/PlumoAppBase.h"
#include "framework/controls/ButtonWidget.h"
#include "framework/graphics/Graphics.h"
#include "framework/images/SharedImageCache.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/Random.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/TGame.h"
#include "game/club/Task_dialog.h"
#include "game/data/TXML_params.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/ScreenRect.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr std::int32_t kMenuButtonColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

}  // namespace

TGameWidget::TGameWidget() {
  Resize(GameTheater::ScreenRect());
  // The level receives this widget while it is still being built: the size is set, but the menu
  // button is null and the stage list is empty until the lines below have run.
  mLevel = new TGame(this);

  mMenuButton = new ButtonWidget(kMenuButtonId, this);
  mMenuButton->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
  if (gApp != nullptr && gApp->GetDefaultProperties() != nullptr)
    mMenuButton->mLabel = gApp->GetDefaultProperties()->GetString(L"IDS_Ui_Menu_Bttn");
  const TXML_params* params = TInstances::Instance().Params;
  // Without parameters the button stands at the rectangle's own offset, (4, 4); with a point of
  // (800, 10) it stands at (804, 14).
  const std::int32_t x = params != nullptr ? params->menuButton.x : 0;
  const std::int32_t y = params != nullptr ? params->menuButton.y : 0;
  mMenuButton->Resize(x + kMenuButtonRect.x, y + kMenuButtonRect.y, kMenuButtonRect.width,
                      kMenuButtonRect.height);
  mMenuButton->SetColors(kMenuButtonColors, 2);
  mMenuButton->mButtonImage = IMAGE_BUTTON_MEDIUM_0;
  mMenuButton->mOverImage = IMAGE_BUTTON_MEDIUM_1;
  mMenuButton->mDownImage = IMAGE_BUTTON_MEDIUM_1;
  mMenuButton->mNormalRect = kMenuButtonRect;
  mMenuButton->mOverRect = kMenuButtonRect;
  mMenuButton->mDownRect = kMenuButtonRect;
  mMenuButton->mHandCursor = true;
  AddWidget(mMenuButton);

  if (params != nullptr) {
    // One entry for each level range; PlayLevelMusic uses the number of entries.
    for (const TXML_params::LevelRange& range : params->levels) mStageList.push_back(range.start);
  }
}

TGameWidget::~TGameWidget() {
  CloseTaskDialog();
  // The children go while the level is still there, because the button callbacks forward to it.
  RemoveAllWidgets(true, false);
  TInstances& registry = TInstances::Instance();
  // Compared before the delete, while the pointer is still valid. The registry is cleared only
  // afterwards, and not at all if it names another level.
  const bool registered = registry.Game == mLevel;
  delete mLevel;
  if (registered) registry.Game = nullptr;
  // Last, so that images released along with the dialog, the children and the level can be purged
  // too.
  if (mPurgeOnDelete && gApp != nullptr && gApp->GetSharedImageCache() != nullptr)
    gApp->GetSharedImageCache()->PurgeSharedImages(false);
}

// The new level is in place before the old one's destructor runs.
void TGameWidget::ReplaceLevelForTests(TGame* level) { delete std::exchange(mLevel, level); }

void TGameWidget::AddedToManager(WidgetManager* m) {
  // The base class goes first, because TakeFocus does nothing while mManager is null.
  Widget::AddedToManager(m);
  TakeFocus();
}

void TGameWidget::RemovedFromManager(WidgetManager* m) { Widget::RemovedFromManager(m); }

void TGameWidget::TakeFocus() {
  if (mManager != nullptr) mManager->SetFocus(this);
}

void TGameWidget::Update() {
  Widget::Update();
  mLevel->Update();
  if (mTaskDialog == nullptr || mTaskDialog->GetResult(false) != kTaskDialogDone) return;
  // The dialog is gone and the pointer null before the level resumes, so a level that resets the
  // pointer in Resume cannot lose a dialog that still needs deleting.
  CloseTaskDialog();
  mLevel->Resume();
  mTaskDialog = nullptr;
  TakeFocus();
}

// The dialog is deleted exactly once: through the manager's queue when the removal succeeds and an
// application exists, otherwise directly here. The member is cleared first, so a nested call
// during the removal finds no dialog.
void TGameWidget::CloseTaskDialog() {
  if (mTaskDialog == nullptr) return;
  Task_dialog* dialog = mTaskDialog;
  mTaskDialog = nullptr;
  // Removing it from the manager queues it for deletion.
  if (dialog->mManager == nullptr || !dialog->mManager->RemoveDialog(dialog) || gApp == nullptr)
    delete dialog;
}

void TGameWidget::UpdateF(float frac) {
  mLevel->UpdateF(frac);
  // The level may look different after any step, so the widget is repainted each time.
  MarkDirty();
}

void TGameWidget::Draw(Graphics* g) {
  mLevel->Draw(g);
  // Asks for the overlay pass, in which DrawOverlay lets the level paint its upper layer.
  DeferOverlay(0);
}

void TGameWidget::DrawOverlay(Graphics* g) {
  // Keeps the level's changes to the graphics state from reaching whatever is drawn next.
  g->PushState();
  mLevel->DrawOverlay(g);
  g->PopState();
}

void TGameWidget::LostFocus() {}

void TGameWidget::KeyDown(std::int32_t key) { mLevel->KeyDown(key); }
void TGameWidget::KeyUp(std::int32_t key) { mLevel->KeyUp(key); }
void TGameWidget::MouseMove(std::int32_t x, std::int32_t y) { mLevel->MouseMove(x, y); }

void TGameWidget::MouseDown(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  mLevel->MouseDown(x, y, clickCount);
}

void TGameWidget::MouseUp(std::int32_t x, std::int32_t y, std::int32_t clickCount) {
  mLevel->MouseUp(x, y, clickCount);
}

void TGameWidget::MouseDrag(std::int32_t x, std::int32_t y) { mLevel->MouseDrag(x, y); }

void TGameWidget::ButtonDepress(std::int32_t id) { mLevel->Pause(id); }
void TGameWidget::ButtonMouseEnter(std::int32_t id) {
  (void)id;
  mLevel->MouseEnter();
}
void TGameWidget::ButtonMouseLeave(std::int32_t id) {
  (void)id;
  mLevel->MouseLeave();
}

void TGameWidget::OnActorClosed(std::wstring name, std::int32_t result) {
  mLevel->OnActorClosed(name, result);
}

void TGameWidget::OpenTaskDialog() {
  // The member is the owning pointer; a second dialog would overwrite it and leave the first
  // without an owner.
  if (mTaskDialog != nullptr) return;
  // Serves only to measure text for the dialog's height; nothing is painted with it.
  Graphics g;
  g.SetFont(FONT_ARIAL_12);
  mTaskDialog = new Task_dialog();
  mTaskDialog->SetColor(3, Color(255, 255, 255, Color::kOpaque));
  for (const std::int32_t index : {4, 0, 2, 1})
    mTaskDialog->SetColor(index, Color(0, 0, 0, Color::kOpaque));
  mTaskDialog->SetButtonFont(FONT_ARIAL_GOLD_NUMS_SMALL);
  mTaskDialog->SetHeaderFont(FONT_ARIAL_12);
  mTaskDialog->SetLinesFont(FONT_ARIAL_12);
  PlumoImage* picture = mTaskDialog->GetImage();
  const std::int32_t width = picture != nullptr ? picture->GetWidth() : 0;
  const std::int32_t height = picture != nullptr ? picture->GetHeight() : 0;
  const std::int32_t textHeight = g.WriteWordWrapped(L"", 0, 0, width, -1, JUSTIFY_LEFT, false);
  mTaskDialog->Resize(kTaskDialogX, kTaskDialogY, width, height + textHeight);
  // The application's manager is preferred; the widget's own is used only when there is no
  // application.
  WidgetManager* manager = gApp != nullptr ? gApp->GetWidgetManager() : mManager;
  if (manager != nullptr) manager->AddDialog(Task_dialog::kDialogId, mTaskDialog);
  // Refused: another dialog has the id.
  if (mTaskDialog->mManager == nullptr) {
    // Also reached when there was no manager to add the dialog to. With the pointer cleared, a
    // later call can try again.
    delete mTaskDialog;
    mTaskDialog = nullptr;
  }
}

void TGameWidget::PlayLevelMusic() {
  TAudio* audio = TInstances::Instance().Audio;
  if (audio == nullptr) return;
  // The fade comes first because it applies to all streams; after PlayMusic it would catch the new
  // track as well. The music id is then drawn by the number of stage entries, not from their start
  // levels: four entries give an id from 0 to 3.
  audio->FadeOutMusic();
  // Every stage track may play whatever the level's stage.
  audio->PlayMusic(RandRange(static_cast<std::uint32_t>(mStageList.size())));
}

}  // namespace Plumo

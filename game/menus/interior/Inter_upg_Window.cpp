/*
 * Offers new looks for floor and walls, previews them in the room and stores the one pressed. A
 * tab press goes through ShowPair, which reveals two option tokens; an option press goes through
 * Choose, which writes the room's record and the profile before telling the level. Buttons(),
 * buttonShown and the picture list in Resize share one order and must change together. UpdateF
 * turns buttonShown into visibility and Update places the buttons, both following infoTween. Draw
 * paints the panel and arrows, DrawOverlay the texts and bubbles.
 */
#include "game/menus/interior/Inter_upg_Window.h"

#include <cstdlib>
#include <string>

#include "framework/app/PlumoAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/PlumoProperties.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "game/club/ClubPictures.h"
#include "game/club/TGame.h"
#include "game/data/Levels_Manager.h"
#include "game/data/Profile.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/TInstances.h"

namespace Plumo {

namespace {

constexpr const char* kPanelPicture = "data/upgrade/interior_info";
constexpr const char* kFloorTabPicture = "data/upgrade/tab_floor";
constexpr const char* kWallsTabPicture = "data/upgrade/tab_walls";
constexpr const char* kTokenPicture = "data/upgrade/b_upgrade_small";
constexpr const char* kArrowPicture = "data/upgrade/arrow";
constexpr std::int32_t kPanelX = 440;
constexpr std::int32_t kPanelY = 290;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kBubbleWidth = 228;
constexpr std::int32_t kBubbleHeight = 41;

// The constructor and Choose both build their profile keys from this stage, so a look is stored
// under the key it is later read from.
std::int32_t CurrentStage() {
  const Levels_Manager& levels = Levels_Manager::Instance();
  return levels.GetStageOfLevel(levels.GetCurrentLevel());
}

std::wstring Text(const std::wstring& key) {
  PlumoProperties* strings = gApp != nullptr ? gApp->GetDefaultProperties() : nullptr;
  return strings != nullptr ? strings->GetString(key, std::wstring()) : std::wstring();
}

std::wstring WindowText(std::int32_t n) {
  return Text(StrFormat(L"IDS_INTERIER_UPG_WINDOW_TEXT_%d", n));
}

// The fallback serves a tween that has no such channel, so callers need no size check.
float Channel(const TweenEffect& tween, std::size_t channel, float fallback) {
  return channel < tween.mChannels.size() ? tween.mChannels[channel].mValue : fallback;
}

// A picture that did not load counts as 0 wide, which keeps the layout sums usable.
std::int32_t Width(const SharedItemRef<PlumoImage>& image) {
  PlumoImage* picture = image.Get();
  return picture != nullptr ? picture->GetWidth() : 0;
}

std::int32_t Height(const SharedItemRef<PlumoImage>& image) {
  PlumoImage* picture = image.Get();
  return picture != nullptr ? picture->GetHeight() : 0;
}

// A text wrapped at the bubble's width and centred in its box.
void WriteInBox(Graphics* g, const std::wstring& text, std::int32_t x, std::int32_t y) {
  // Measured with the same width and justification as the drawing below. A text 25 high starts (41
  // - 25) / 2 = 8 below y; one higher than the box starts above y.
  const std::int32_t h = g->GetWordWrappedHeight(text, kBubbleWidth, -1, JUSTIFY_CENTER);
  g->WriteWordWrapped(text, x, y + (kBubbleHeight - h) / 2, kBubbleWidth, -1, JUSTIFY_CENTER);
}

// Ids 4 to 7. The tabs' ids 0 and 1 fall outside, so hovering over a tab previews nothing.
bool IsOption(std::int32_t id) {
  return id >= Inter_upg_Window::kFloorLevel1Id && id <= Inter_upg_Window::kWallsLevel2Id;
}

// The part an option button changes, and the look it picks.
std::int32_t PartOf(std::int32_t id) {
  return id < Inter_upg_Window::kWallsLevel1Id ? interierManager::kFloorPart
                                               : interierManager::kWallsPart;
}

// Ids 4, 5, 6, 7 give looks 1, 2, 1, 2. This relies on the ids being consecutive, with the first
// look on the even offset.
std::int32_t LookOf(std::int32_t id) { return (id - Inter_upg_Window::kFloorLevel1Id) % 2 + 1; }

}  // namespace

Inter_upg_Window::Inter_upg_Window()
    : Dialog(nullptr, nullptr, kDialogId, true, std::wstring(), std::wstring(), std::wstring(),
             BUTTONS_NONE),
      floorTabImage(LoadClubPicture(kFloorTabPicture)),
      wallsTabImage(LoadClubPicture(kWallsTabPicture)),
      levelButtonImage(LoadClubPicture(kTokenPicture)),
      panelImage(LoadClubPicture(kPanelPicture)) {
  // The buttons get plain pointers to the pictures. The picture references are declared before the
  // buttons in the class, so they are destroyed after them.
  floorTab = std::make_unique<DialogButton>(floorTabImage.Get(), kFloorTabId, this);
  wallsTab = std::make_unique<DialogButton>(wallsTabImage.Get(), kWallsTabId, this);
  floorLevel1Button = std::make_unique<TUpgradeBttn>(levelButtonImage.Get(), kFloorLevel1Id, this);
  floorLevel2Button = std::make_unique<TUpgradeBttn>(levelButtonImage.Get(), kFloorLevel2Id, this);
  wallsLevel1Button = std::make_unique<TUpgradeBttn>(levelButtonImage.Get(), kWallsLevel1Id, this);
  wallsLevel2Button = std::make_unique<TUpgradeBttn>(levelButtonImage.Get(), kWallsLevel2Id, this);

  infoTween.mImage = panelImage;
  infoTween.mX = kPanelX;
  infoTween.mY = kPanelY;
  infoTween.mPivotX = Width(panelImage) / 2;
  infoTween.mPivotY = Height(panelImage) / 2;
  infoTween.SetPreset1();
  // The resting offset is the last key's target, or the plain value when the channel has no keys.
  // OffsetY subtracts it, so the buttons stand at their nominal places once the panel has settled.
  const TweenChannel* offset =
      infoTween.mChannels.size() > TweenEffect::kOffsetY ? &infoTween.mChannels[1] : nullptr;
  if (offset != nullptr)
    infoRestOffset =
        static_cast<std::int32_t>(offset->HasKeys() ? offset->mTargets.back() : offset->mValue);

  // Arrow 0 belongs to the floor and arrow 1 to the walls, matching the first two entries of
  // buttonShown, which the drawing loops index with the same i.
  for (int i = 0; i < 2; ++i) {
    auto arrow = std::make_unique<TweenEffect>();
    arrow->SetPreset12();
    arrow->Stop();
    arrow->mImage = LoadClubPicture(kArrowPicture);
    arrows.push_back(std::move(arrow));
  }

  const std::int32_t stage = CurrentStage();
  GamePlay::Profile& profile = GamePlay::Profile::Instance();
  const std::int32_t walls = profile.GetInteger(InteriorKey(interierManager::kWallsPart, stage), 0);
  const std::int32_t floor = profile.GetInteger(InteriorKey(interierManager::kFloorPart, stage), 0);
  // A stored look above 0 means the part is done. Clearing the tab's entry also removes its arrow,
  // label and bubble, since they depend on the same flag.
  if (floor > 0) buttonShown[kFloorTab] = false;
  if (walls > 0) buttonShown[kWallsTab] = false;
}

Inter_upg_Window::~Inter_upg_Window() = default;

std::array<ButtonWidget*, 6> Inter_upg_Window::Buttons() const {
  return {floorTab.get(),          wallsTab.get(),          floorLevel1Button.get(),
          floorLevel2Button.get(), wallsLevel1Button.get(), wallsLevel2Button.get()};
}

void Inter_upg_Window::AddedToManager(WidgetManager* m) {
  Dialog::AddedToManager(m);
  // The buttons are added to the manager beside the window, not as its children. They therefore
  // have to be put in front of it here and taken out again in RemovedFromManager. m must not be
  // null.
  for (ButtonWidget* button : Buttons()) {
    m->AddWidget(button);
    m->PutInFront(button, this);
  }
}

void Inter_upg_Window::RemovedFromManager(WidgetManager* m) {
  Dialog::RemovedFromManager(m);
  // The window owns the buttons, so the manager has to let go of them before the window is
  // destroyed.
  for (ButtonWidget* button : Buttons()) m->RemoveWidget(button);
}

void Inter_upg_Window::Resize(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
  Dialog::Resize(x, y, width, height);
  const std::array<const SharedItemRef<PlumoImage>*, 6> images{
      &floorTabImage,    &wallsTabImage,    &levelButtonImage,
      &levelButtonImage, &levelButtonImage, &levelButtonImage};
  // Only the sizes change here; each button keeps its position until Update computes the next one.
  const std::array<ButtonWidget*, 6> buttons = Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    buttons[i]->Resize(buttons[i]->mX, buttons[i]->mY, Width(*images[i]), Height(*images[i]));
  // Fixed screen positions that ignore x and y, unlike the buttons, which follow mX and mY.
  arrows[0]->mX = 336;
  arrows[0]->mY = 105;
  arrows[1]->mX = 720;
  arrows[1]->mY = 0;
}

// With a resting offset of -20 and a current one of -120 this gives -100: things placed with it
// stand 100 higher than at rest.
std::int32_t Inter_upg_Window::OffsetY() const {
  return static_cast<std::int32_t>(Channel(infoTween, TweenEffect::kOffsetY, 0.0f)) -
         infoRestOffset;
}

void Inter_upg_Window::UpdateF(float dt) {
  Dialog::UpdateF(dt);
  infoTween.Update(dt);
  for (const auto& arrow : arrows) arrow->Update(dt);
  const std::array<ButtonWidget*, 6> buttons = Buttons();
  // All are hidden first, so a button whose entry was cleared disappears as well. Below the alpha
  // threshold they stay hidden, and with the tabs the bubbles that DrawOverlay ties to them.
  for (ButtonWidget* button : buttons) button->mVisible = false;
  if (infoTween.GetFirstKeyTime() < infoTween.mAlphaThreshold) return;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttonShown[i]) buttons[i]->mVisible = true;
}

void Inter_upg_Window::Update() {
  Dialog::Update();
  for (const auto& arrow : arrows) {
    if (arrow->mFinished) arrow->Stop();
    // An arrow that has run out gets its preset again so that it can replay, but not while the
    // panel is closing.
    if (arrow->mClosed && !infoTween.mClosing) {
      arrow->SetPreset12();
      arrow->Stop();
    }
  }

  const std::int32_t offY = OffsetY();
  // Follows the panel's zoom: scale 0.5 with pivot 120 gives 60 / 3 = 20, so the buttons move 20
  // to the right and grow 40 wider. At scale 1 the shift is 0.
  const float scale = Channel(infoTween, TweenEffect::kScaleX, 1.0f);
  const std::int32_t shift =
      static_cast<std::int32_t>((1.0f - scale) * static_cast<float>(infoTween.mPivotX)) / 3;
  struct Place {
    ButtonWidget* button;
    const SharedItemRef<PlumoImage>* image;
    std::int32_t dx, dy;
  };
  // The first token sits 20 right of its tab's left edge (336 + 20, 720 + 20). The second starts
  // 58 before the tab's right edge: 278 is 336 - 58 and 662 is 720 - 58. A floor tab 200 wide puts
  // its second token at 478.
  const Place places[] = {
      {floorTab.get(), &floorTabImage, 336, 115},
      {wallsTab.get(), &wallsTabImage, 720, 0},
      {floorLevel1Button.get(), &levelButtonImage, 356, 85},
      {floorLevel2Button.get(), &levelButtonImage, Width(floorTabImage) + 278, 85},
      {wallsLevel1Button.get(), &levelButtonImage, 740, 57},
      {wallsLevel2Button.get(), &levelButtonImage, Width(wallsTabImage) + 662, 57},
  };
  for (const Place& p : places) {
    p.button->mX = mX + shift + p.dx;
    p.button->mY = mY + offY + p.dy;
    p.button->mWidth = Width(*p.image) + 2 * std::abs(shift);
    p.button->mHeight = Height(*p.image);
  }

  if (buttonShown[kFloor1] && buttonShown[kFloor2])
    FadePair(*floorLevel1Button, *floorLevel2Button);
  else if (buttonShown[kWalls1] && buttonShown[kWalls2])
    FadePair(*wallsLevel1Button, *wallsLevel2Button);
}

void Inter_upg_Window::FadePair(TUpgradeBttn& first, TUpgradeBttn& second) {
  // Both tokens take their alpha from the first, so they cannot drift apart. From 0 in steps of 20
  // they reach 240 after 12 ticks; the 13th would give 260 and is cut to 255, which ends the fade
  // until ShowPair restarts it.
  const std::int32_t value = first.GetAlpha() + fadeStep;
  if (value >= kOpaque && !first.mFadeDone) {
    first.mFadeDone = second.mFadeDone = true;
    first.SetAlpha(kOpaque);
    second.SetAlpha(kOpaque);
  } else if (!first.mFadeDone) {
    first.SetAlpha(value);
    second.SetAlpha(value);
  }
}

void Inter_upg_Window::Draw(Graphics* g) {
  // The texts are left to DrawOverlay, because the buttons lie in front of this window and would
  // cover them here.
  DeferOverlay(0);
  g->PushState();
  infoTween.Draw(g, TweenEffect::kNoAlphaCap, 0, 0);
  // Despite its name, the value serves as the panel's alpha; handing it to the arrows makes them
  // fade along with the panel.
  const std::int32_t alpha = infoTween.GetFirstKeyTime();
  for (std::size_t i = 0; i < arrows.size(); ++i)
    if (buttonShown[i]) arrows[i]->Draw(g, alpha, 0, 0);
  g->SetColorizeImages(false);
  g->PopState();
}

void Inter_upg_Window::DrawOverlay(Graphics* g, std::int32_t) {
  const std::int32_t offY = OffsetY();
  const std::int32_t alpha = infoTween.GetFirstKeyTime();
  // Colouring is on so that the bubble pictures take the panel's alpha too, and it is turned off
  // at the end so that later drawing is not tinted.
  g->SetColorizeImages(true);
  g->SetColor(Color(kOpaque, kOpaque, kOpaque, alpha));

  g->SetFont(FONT_SILVER);
  const std::wstring label = Text(L"IDS_INTERIER_UPG_WINDOW_BTTN_TEXT");
  for (std::size_t i = 0; i < arrows.size(); ++i)
    if (buttonShown[i])
      g->WriteString(label, arrows[i]->mX + 64, arrows[i]->mY + offY + (i == 0 ? 22 : 24), -1,
                     JUSTIFY_CENTER);
  TUpgradeBttn* first = nullptr;
  TUpgradeBttn* second = nullptr;
  if (buttonShown[kFloor1] || buttonShown[kFloor2]) {
    first = floorLevel1Button.get();
    second = floorLevel2Button.get();
  } else if (buttonShown[kWalls1] || buttonShown[kWalls2]) {
    first = wallsLevel1Button.get();
    second = wallsLevel2Button.get();
  }
  // The two pointers are set together, so checking the first covers both.
  if (first != nullptr) {
    g->WriteString(L"1", first->mX + 18, first->mY + 6, -1, JUSTIFY_CENTER);
    g->WriteString(L"2", second->mX + 18, second->mY + 6, -1, JUSTIFY_CENTER);
  }

  g->SetFont(FONT_TUTORIAL);
  // Tests the button's visibility and not buttonShown, so the bubble waits for the alpha
  // threshold. Its text box starts 30 right of and 12 below the picture's corner, as does the one
  // for the walls.
  if (floorTab->mVisible) {
    if (panelImage.Get() != nullptr) g->DrawImage(panelImage.Get(), 254, 173);
    WriteInBox(g, WindowText(2), 284, 185);
  }
  if (wallsTab->mVisible) {
    if (panelImage.Get() != nullptr) g->DrawImage(panelImage.Get(), 640, 96);
    WriteInBox(g, WindowText(3), 670, 108);
  }
  g->WriteWordWrapped(WindowText(1), infoTween.mX + 33, infoTween.mY + 53, kBubbleWidth, -1,
                      JUSTIFY_CENTER);
  g->SetColorizeImages(false);
}

void Inter_upg_Window::ShowPair(bool floor) {
  // One pair excludes the other, so changing tabs swaps the tokens. Pressing the same tab again
  // restarts its fade.
  buttonShown[kFloor1] = buttonShown[kFloor2] = floor;
  buttonShown[kWalls1] = buttonShown[kWalls2] = !floor;
  for (TUpgradeBttn* button : floor
                                  ? std::array{floorLevel1Button.get(), floorLevel2Button.get()}
                                  : std::array{wallsLevel1Button.get(), wallsLevel2Button.get()}) {
    button->SetAlpha(0);
    button->mFadeDone = false;
  }
}

interierManager::sUpgrade* Inter_upg_Window::Record(std::int32_t part) {
  TGame* level = TInstances::Instance().Game;
  interierManager* room = level != nullptr ? level->interiorManager : nullptr;
  // Null before the room has loaded its decor, when the list is still empty. The part number is
  // also the index, so it relies on LoadStageDecor adding the floor before the walls.
  if (room == nullptr || room->upgrades.size() <= static_cast<std::size_t>(part)) return nullptr;
  return room->upgrades[static_cast<std::size_t>(part)];
}

void Inter_upg_Window::Choose(std::int32_t id) {
  // One choice per window: the first press stands.
  if (closing) return;
  // Set before anything else runs: it blocks a second choice and keeps ButtonMouseLeave from
  // resetting the chosen look.
  closing = true;
  Dialog::ButtonDepress(id);
  const std::int32_t part = PartOf(id);
  const std::int32_t look = LookOf(id);
  // The record changes the room on screen, the profile value keeps the choice. Both are written
  // before OnInteriorUpgraded, so the level finds them in place.
  if (interierManager::sUpgrade* record = Record(part)) record->SetLevel(look);
  GamePlay::Profile::Instance().SetLevelValue(InteriorKey(part, CurrentStage()), look);
  infoTween.Stop();
  if (TGame* level = TInstances::Instance().Game) level->OnInteriorUpgraded();
}

void Inter_upg_Window::ButtonDepress(std::int32_t id) {
  switch (id) {
    case kFloorTabId:
      ShowPair(true);
      break;
    case kWallsTabId:
      ShowPair(false);
      break;
    default:
      if (IsOption(id)) Choose(id);
      break;
  }
}

void Inter_upg_Window::ButtonMouseEnter(std::int32_t id) {
  if (!IsOption(id)) return;
  // A preview writes level directly, while a real choice goes through SetLevel. The profile is not
  // touched.
  if (interierManager::sUpgrade* record = Record(PartOf(id))) record->level = LookOf(id);
}

void Inter_upg_Window::ButtonMouseLeave(std::int32_t id) {
  if (closing || !IsOption(id)) return;
  // Going back to 0 is right because options are offered only for parts whose stored look was not
  // above 0.
  if (interierManager::sUpgrade* record = Record(PartOf(id))) record->level = 0;
}

}  // namespace Plumo

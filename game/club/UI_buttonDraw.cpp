// The button's drawing: its picture with the pulse overlay, the attention blink, the work
// progress, the price and the information window.
#include <string>

#include "framework/graphics/Graphics.h"
#include "framework/util/Color.h"
#include "game/club/ClubDrawing.h"
#include "game/club/TGame.h"
#include "game/club/UI_button.h"
#include "game/data/Levels_Manager.h"
#include "game/data/TXML_params.h"
#include "game/shell/ResourceIds.h"
#include "game/shell/particles/ParticleSystem.h"

namespace Plumo {

namespace {

constexpr std::int32_t kLatePulseLevel = 2;

}  // namespace

void UI_button::Draw(Graphics& g) {
  g.PushState();
  const std::int32_t picture = !affordable || locked ? kDisabledPicture : kNormalPicture;
  const Levels_Manager& levels = Levels_Manager::Instance();
  const bool late = levels.IsClassic() && levels.GetCurrentLevel() > kLatePulseLevel;
  // From classic level 3 on, the pulse paints the picture twice: plainly, then added onto itself
  // with the pulse alpha, which brightens it. A working or locked button gets the plain pass
  // alone.
  if (buttonPulseOn && late) {
    DrawFrame(g, picture, 0);
    g.SetColorizeImages(true);
    g.SetColor(WhiteAt(buttonPulseAlpha));
    if (!working && !locked) {
      g.SetDrawMode(DRAWMODE_ADDITIVE);
      DrawFrame(g, picture, 0);
      g.SetDrawMode(DRAWMODE_NORMAL);
    }
    g.SetColorizeImages(false);
    g.SetColor(WhiteAt());
  } else {
    g.SetDrawMode(DRAWMODE_NORMAL);
    DrawFrame(g, picture, 0);
  }
  if (attention) {
    g.SetColorizeImages(true);
    g.SetColor(WhiteAt(attentionAlpha));
    // A list with fewer than four pictures has no blink picture, and the overlay is left out.
    if (static_cast<std::size_t>(kAttentionPicture) < images.size())
      DrawCel(g, images[kAttentionPicture].Get(), TruncFloat(x), TruncFloat(y), 0);
    g.SetColorizeImages(false);
    g.SetFont(FONT_ARIAL_12);
    g.SetColor(WhiteAt());
  }
  DrawProgress(g, kProgressButton, 0, 1.0f);
  if (!locked) {
    g.SetDrawMode(DRAWMODE_NORMAL);
    DrawPrice(g);
  }
  // The test is on the alpha, not on infoShown, so the window stays in view while it fades out.
  // Drawn last, it lies over the button and the price.
  if (infoAlpha > 0) DrawInfo(g);
  g.PopState();
}

void UI_button::DrawFrame(Graphics& g, std::int32_t picture, std::int32_t cel) {
  // Starts the particle effect from the drawing, and effectOn blocks a second start, such as from
  // the additive pass in Draw. The level number is not asked here, so the effect also comes in
  // levels without the additive pass. A picture 80 wide puts it at x + 40 on the top edge; without
  // a picture it sits at x.
  if (!highlighted && buttonPulseOn && !effectOn && !working && game != nullptr &&
      game->particles != nullptr) {
    PlumoImage* image = static_cast<std::size_t>(picture) < images.size()
                            ? images[static_cast<std::size_t>(picture)].Get()
                            : nullptr;
    const float half = image != nullptr ? static_cast<float>(image->GetWidth()) / 2.0f : 0.0f;
    pulseEffectId = game->particles->SpawnAt(kPulseEmitter, x + half, y, kPulseLifetime);
    effectOn = true;
  }
  Object::DrawFrame(g, picture, cel);
}

void UI_button::DrawPrice(Graphics& g) {
  g.SetFont(FONT_MAIN);
  g.SetColor(WhiteAt());
  const std::int32_t price = GetPrice();
  // Zero and the default -1 both leave the price out.
  if (price <= 0) return;
  const TXML_params::Point cost = params != nullptr ? params->uiBttnCost : TXML_params::Point{};
  g.WriteString(std::to_wstring(price), TruncFloat(x + static_cast<float>(cost.x)),
                TruncFloat(y + static_cast<float>(cost.y)), -1, JUSTIFY_CENTER);
}

void UI_button::DrawInfo(Graphics& g) {
  g.PushState();
  g.SetFont(FONT_TUTORIAL);
  g.SetColorizeImages(true);
  g.SetColor(WhiteAt(infoAlpha));
  if (PlumoImage* window = infoPicture.Get()) g.DrawImage(window, infoX, infoY);
  g.SetColor(Color(0, 0, 0, infoAlpha));
  // Measured in the font set above, to centre the text vertically in the box: a text 40 high
  // starts (84 - 40) / 2 = 22 below the box's top, which is 39 below infoY.
  const std::int32_t h = g.GetWordWrappedHeight(infoText, kInfoTextWidth, -1, JUSTIFY_LEFT);
  g.WriteWordWrapped(infoText, infoX + kInfoTextX, infoY + kInfoTextY + (kInfoTextHeight - h) / 2,
                     kInfoTextWidth, -1, JUSTIFY_CENTER);
  g.SetColorizeImages(false);
  g.PopState();
}

}  // namespace Plumo

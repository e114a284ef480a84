// What the placed bonuses, the shower and the relax chair share: sheets cut into cels that may be
// missing, picture sizes that count 0 for a missing picture, and the spots a bonus lays out around
// its picture.
#pragma once

#include <cstdint>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"
#include "game/devices/bonus_ui/BonusUiSupport.h"

namespace Plumo {
class TDevice;
}

namespace gameSystem {

using PictureRef = Plumo::SharedItemRef<Plumo::PlumoImage>;

// Sheets: Plumo::LoadClubSheet. Sizes: PictureWidth and PictureHeight of the bonus panel's
// helpers (0 for a missing picture).

// The progress bar centred on (barX, barY) and the broken sign on (signX, signY).
void CentreBarAndSign(Plumo::TDevice& device, float barX, float barY, float signX, float signY);

// The spots of a bonus whose picture is w x h at the device's (x, y): hit box, walk point, stand
// spot, bar, sign and the landing offset of what is sent to it.
void PlaceBonusSpots(Plumo::TDevice& device, std::int32_t w, std::int32_t h);

}  // namespace gameSystem

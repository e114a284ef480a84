// What the bonus panel, the chooser and its list share: pictures and texts of the application, the
// profile keys of the current mode's three slots, the key that reloads their layouts and the
// colours of their button labels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/window/KKeys.h"
#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace gameSystem {

using BonusPicture = Plumo::SharedItemRef<Plumo::PlumoImage>;

// F4 reads the layout files again.
inline constexpr std::int32_t kBonusReloadKey = K_KEY_F1 + 3;
// A button label's colour, normal then hovered.
inline constexpr std::int32_t kBonusLabelColors[2][3] = {{255, 255, 255}, {251, 194, 255}};

// The shared picture of the path; empty without an application or file.
BonusPicture LoadBonusPicture(const std::string& path);
// "data/bonuses/icons/<uid>".
BonusPicture LoadBonusIcon(std::int32_t uid);
std::int32_t PictureWidth(const BonusPicture& picture);
std::int32_t PictureHeight(const BonusPicture& picture);
// The default-properties text of the key; empty when there is none.
std::wstring BonusText(const std::wstring& key);

// The current mode's profile key of slot n (1..3): "bonus_slot_n" in classic,
// "relax_bonus_slot_n" in relax, "survival_bonus_slot_n" in survival.
std::wstring BonusSlotKey(std::int32_t n);
// The three slot values of the current mode, -1 where a key is absent.
std::array<std::int32_t, 3> ReadBonusSlots();

}  // namespace gameSystem

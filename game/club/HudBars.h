// The HUD's bars: the smile slot fills with the level's smiles up to its smile limit, with the
// count written on it and a row of stars beneath that lights one star for each step of smiles
// passed; the figures sit centred in their slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/TXML_params.h"

namespace Plumo {

class Graphics;
class PlumoImage;

inline constexpr std::int32_t kSmileStars = 5;

// The share of a full bar that the value fills: 0 to 1, 0 for a bar of no size.
float BarShare(std::int32_t value, std::int32_t full);
// The stars the smiles light: one per smile-bar threshold passed, the thresholds taken one after
// another (3, then 4 more, ...), at most kSmileStars.
std::int32_t SmileStars(std::int32_t smiles, const std::vector<std::int32_t>& thresholds);
// The text centred on the point in the current font, both ways.
void WriteCentred(Graphics& g, const std::wstring& text, std::int32_t x, std::int32_t y);
// The smile bar in the "attract" scale rectangle, "smiles/cap" centred on the "AttractSmile"
// count point, and the star row under the bar (unlit stars faint); no stars without a picture.
void DrawSmileBar(Graphics& g, const TXML_params& p, std::int32_t smiles, std::int32_t cap,
                  PlumoImage* star);

}  // namespace Plumo

// Shared by the settings tables' fuzz targets: loads one settings text into fresh tables and
// checks what every reader of the tables relies on, whatever the text held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/DataLog.h"
#include "game/data/TXML_params.h"

namespace settingsfuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// The staff tables hold every look, with cel grids of at least 1 x 1.
inline void CheckStaffTables(const Plumo::TXML_params& p) {
  using Plumo::TXML_params;
  for (std::size_t a = 0; a < TXML_params::kStaffAnims; ++a) {
    Require(p.staffRects[a].size() >= TXML_params::kStaffLooks);
    Require(p.staffCels[a].size() >= TXML_params::kStaffLooks);
    for (const TXML_params::Point& cel : p.staffCels[a]) Require(cel.x >= 1 && cel.y >= 1);
  }
}

// The client tables hold every type, with cel grids of at least 1 x 1 and pictures below the
// data folder.
inline void CheckClientTables(const Plumo::TXML_params& p) {
  using Plumo::TXML_params;
  for (const TXML_params::ClientAnim& anim : p.clientAnims) {
    Require(anim.img.size() >= TXML_params::kClientTypes);
    Require(anim.rect.size() >= TXML_params::kClientTypes);
    Require(anim.row.size() >= TXML_params::kClientTypes);
    Require(anim.col.size() >= TXML_params::kClientTypes);
    Require(anim.delay.size() >= TXML_params::kClientTypes);
    for (std::size_t t = 0; t < TXML_params::kClientTypes; ++t) {
      Require(anim.row[t] >= 1 && anim.col[t] >= 1);
      Require(anim.img[t].find("..") == std::string::npos);
    }
  }
  Require(p.moveSpeed.size() >= TXML_params::kClientTypes);
  Require(p.heartNum.size() >= TXML_params::kClientTypes);
  Require(p.heartDeltas.size() >= TXML_params::kClientTypes);
  for (const auto& deltas : p.heartDeltas) Require(deltas[0] >= 1);
  Require(
      p.clientRand == -1 || p.clientRand == -10 ||
      (p.clientRand >= 1 && p.clientRand <= static_cast<std::int32_t>(TXML_params::kClientTypes)));
  for (std::size_t k = 0; k < p.ordersNum.size(); ++k) Require(p.ordersNum[k].size() == k + 1);
}

}  // namespace settingsfuzz

// The game-wide values the level tables read and leave behind: the settings tables in use, the
// level picked on the map and the first level the play position raised to. They live in the
// shell's registry and screen switcher, which define these accessors (game/shell), so the tables
// include nothing above them.
#pragma once

#include <cstdint>

namespace Plumo {

class TXML_params;

namespace registryvalues {

// The requested level when none is picked.
inline constexpr std::int32_t kNoRequestedLevel = -10;

// The settings tables in use; null before they load.
TXML_params*& Params();
// The level picked on the map, kNoRequestedLevel for none.
std::int32_t& RequestedLevel();
// The first level the play position raised to, -1 until then.
std::int32_t& FirstRaisedLevel();

}  // namespace registryvalues
}  // namespace Plumo

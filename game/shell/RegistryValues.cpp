// The level tables' view of the registry and the screen switcher.
#include "game/data/RegistryValues.h"

#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

namespace Plumo::registryvalues {

static_assert(kNoRequestedLevel == GameTheater::Stage::kNoRequestedLevel);

TXML_params*& Params() { return TInstances::Instance().Params; }

std::int32_t& RequestedLevel() { return GameTheater::Stage::Instance().RequestedLevel; }

std::int32_t& FirstRaisedLevel() { return TInstances::Instance().FirstRaisedLevel; }

}  // namespace Plumo::registryvalues

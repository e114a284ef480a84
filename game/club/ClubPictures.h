// The club's pictures come from the application's shared image cache.
#pragma once

#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

// The shared picture of that path (without extension); empty without an application or file.
SharedItemRef<PlumoImage> LoadClubPicture(const std::string& path);

}  // namespace Plumo

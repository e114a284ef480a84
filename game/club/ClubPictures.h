// The club's pictures come from the application's shared image cache.
#pragma once

#include <cstdint>
#include <string>

#include "framework/images/PlumoImage.h"
#include "framework/util/SharedItem.h"

namespace Plumo {

// The shared picture of that path (without extension); empty without an application or file.
SharedItemRef<PlumoImage> LoadClubPicture(const std::string& path);

// The shared picture cut into columns x rows cels; a missing picture, or no path, stays empty
// (one cel that draws nothing).
SharedItemRef<PlumoImage> LoadClubSheet(const char* path, std::int32_t columns, std::int32_t rows);

}  // namespace Plumo

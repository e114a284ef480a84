// The report the run loop hands to the engine's crash filter: it formats the failure and the
// stack for the log (which keeps nothing).
#pragma once

#include <cstdint>

#include "engine/core/KCrashHandler.h"

namespace Plumo {

void AppCrashReport(int isAssert, std::uint32_t code, const char* message,
                    std::int32_t isAccessViolation, std::uintptr_t faultAddress, int, int,
                    int frameCount, void* const* frames,
                    const char (*moduleNames)[kCrashModuleNameSize]);

}  // namespace Plumo

// The unhandled-exception filter: names the failure, walks the stack, hands both to the report
// function and ends the program with a failure status.
#pragma once

#include <cstdint>

constexpr int kCrashMaxFrames = 40;
constexpr int kCrashModuleNameSize = 260;

// Arguments in order: 0; the exception code; its name; whether it is an access violation; the
// faulting data address (0 unless an access violation); 0; 0; the number of frames; the frame
// addresses; the module name of each frame ("????" when unknown).
using KCrashReportFunction = void (*)(int, std::uint32_t code, const char* name,
                                      std::int32_t isAccessViolation, std::uintptr_t faultAddress,
                                      int, int, int frameCount, void* const* frames,
                                      const char (*moduleNames)[kCrashModuleNameSize]);

// Installs the filter with its report function; none removes it.
void setCrashHandler(KCrashReportFunction report);

// The exception's name, "UNKNOWN" for a code outside the table.
const char* crashExceptionName(std::uint32_t code);

// Status the crashed process ends with.
constexpr int kCrashExitStatus = 3;

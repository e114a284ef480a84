/*
 * Writes a failure to engineLog in a fixed order: kind, code, message, place, then one line per
 * stack frame.
 */
#include "framework/app/AppCrashReport.h"

void engineLog(const char* format, ...);

namespace Plumo {

namespace {
// Printing a null pointer with %s is undefined, so a readable word takes its place.
const char* OrNull(const char* text) { return text ? text : "(null)"; }
}  // namespace

void AppCrashReport(int isAssert, std::uint32_t code, const char* message, std::int32_t,
                    std::uintptr_t, int, int, int frameCount, void* const* frames,
                    const char (*moduleNames)[kCrashModuleNameSize]) {
  engineLog("Plumo: EXCEPTION CAUGHT: ");
  engineLog("IsAssert = %s", isAssert ? "true" : "false");
  engineLog("Exception Code: %0X", code);
  engineLog("%s", OrNull(message));
  // The crash filter names no file or line.
  engineLog("Occurred in %s", OrNull(nullptr));
  engineLog("On Line: %i", 0);
  engineLog("Begin Stack Dump:");
  // A missing array or a count of zero leaves the dump empty.
  for (int i = 0; i < frameCount && frames && moduleNames; ++i) {
    engineLog("%s @ %08x", moduleNames[i],
              static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(frames[i])));
  }
}

}  // namespace Plumo

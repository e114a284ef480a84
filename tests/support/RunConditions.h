// What the running test program was built and started with.
#pragma once

namespace testsupport {

// True when AddressSanitizer's runtime is linked in: the sanitized twin of a test program, or a
// whole sanitizer build. The test code itself may be compiled without it.
bool underAddressSanitizer();

// Points DISPLAY at the display CTest allocated to this test from the test command's pool
// (resource "displays", whose ids are "d<number>"); leaves DISPLAY alone when none was allocated.
// The allocation is taken once: programs started from this one keep the DISPLAY they are given.
void useAllocatedDisplay();

}  // namespace testsupport

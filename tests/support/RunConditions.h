// What the running test program was built and started with.
#pragma once

namespace testsupport {

// True when AddressSanitizer's runtime is linked in: the sanitized twin of a test program, or a
// whole sanitizer build. The test code itself may be compiled without it.
bool underAddressSanitizer();

// Takes a display of the test command's pool that no other test holds (VANTOREL_DISPLAY_POOL, the
// display numbers; VANTOREL_DISPLAY_LOCKS, the folder of their lock files) and points DISPLAY at
// it until this process ends; leaves DISPLAY alone without a pool. Taken once: programs started
// from this one keep the DISPLAY they are given.
void useDisplayFromPool();

}  // namespace testsupport

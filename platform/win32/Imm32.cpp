/*
 * Reports success without doing anything, whatever thread id is passed.
 */
#include "platform/win32/Imm32.h"

BOOL ImmDisableIME(DWORD) { return TRUE; }

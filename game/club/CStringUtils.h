// Narrow-string helpers shared by the club code.
#pragma once

#include <string>

// True when the string holds exactly the NUL-terminated text (null counts as empty text).
bool StringEqualsCString(const std::string& text, const char* cText);
// The C text followed by the string (null counts as empty text).
std::string ConcatCString(const char* cText, const std::string& text);

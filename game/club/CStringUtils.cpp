/*
 * Swaps a null pointer for "" because std::string must not be given null.
 */
#include "game/club/CStringUtils.h"

bool StringEqualsCString(const std::string& text, const char* cText) {
  return text == (cText ? cText : "");
}

std::string ConcatCString(const char* cText, const std::string& text) {
  return std::string(cText ? cText : "") + text;
}

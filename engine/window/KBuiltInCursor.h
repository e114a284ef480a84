// The built-in cursor picture: a PNG file that is part of the program.
#pragma once

#include <cstdint>

constexpr std::int32_t kBuiltInCursorWidth = 16;
constexpr std::int32_t kBuiltInCursorHeight = 23;

extern const unsigned char kBuiltInCursorPng[];
extern const std::int32_t kBuiltInCursorPngSize;

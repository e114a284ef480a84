// The leave-level confirmation's places, from the "Sure" object of "PauseMenuSure" in
// pausemenusure.json. All or nothing: a file that does not parse, a missing object or a value
// that is no int32 number leaves the layout as it was, with a problem in the data log.
#pragma once

#include <cstddef>

namespace GameScreens {
struct DialogLayout;
}

namespace Plumo {

constexpr const wchar_t* kPauseMenuSureLayoutPath = L"data/properties/pausemenusure.json";

// A key the object lacks reads 0. False when nothing was taken.
bool ReadPauseMenuSureLayout(const char* text, std::size_t size, GameScreens::DialogLayout& layout);
bool LoadPauseMenuSureLayout(const wchar_t* path, GameScreens::DialogLayout& layout);

}  // namespace Plumo

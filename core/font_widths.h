#pragma once

#include <array>
#include <cstdint>

namespace zondar {

// Advance widths in pixels of every byte in the 8-point "MS Sans Serif" strike; bytes the
// font lacks carry the width of its default character.
extern const std::array<std::uint8_t, 256> kSansSerif8Widths;

// Height in pixels of one line of that font.
inline constexpr int kSansSerif8Height = 13;

}  // namespace zondar

#pragma once

#include <QString>
#include <cstdint>

// Keysyms and the characters they stand for. Pure conversions: no X connection is needed.
namespace Keysyms {

inline constexpr uint32_t backSpace = 0xff08;
inline constexpr uint32_t tab = 0xff09;
inline constexpr uint32_t isoLeftTab = 0xfe20;
inline constexpr uint32_t keypadTab = 0xff89;

// The text a keysym types; empty for keysyms that type nothing (modifiers, function keys) and
// for control characters.
QString text(uint32_t keysym);
// The keysym of one character (0 when there is none).
uint32_t fromCharacter(char32_t character);

} // namespace Keysyms

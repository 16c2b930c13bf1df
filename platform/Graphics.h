// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and cursors as the game names them.
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR, the way the game's colour constants are written.
using TColor = uint32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clYellow = RGB(255, 255, 0);

// The 16-bit value a colour takes on the RGB565 back buffer.
constexpr uint16_t Rgb565(TColor c)
{
    return uint16_t(((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
}

enum TCursor { crDefault, crNone };

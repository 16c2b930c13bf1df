// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the player sees them on the screens.
#pragma once

#include <string>

// The decimal separator of the player's locale (LC_NUMERIC, LC_ALL or LANG);
// "." when the locale has none or is not installed.
const std::string& LocaleDecimalSeparator();

// The general format: up to 15 significant digits, trailing zeros dropped, no
// separator for a whole value; fixed notation from 0.00001 up to below 10^15,
// otherwise a mantissa and a power of ten, as in 1E20 or 1.5E-7.
std::string FloatToStr(double value, const std::string& decimalSeparator);
std::string FloatToStr(double value);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/NumberFormat.h"

#include "platform/System.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns a double into screen text: snprintf rounds it to 15 significant digits, and the exponent
// then decides where the separator goes or whether E notation is used. The one-argument form
// supplies the locale's separator, looked up on first use and kept for the rest of the run.
const std::string& LocaleDecimalSeparator()
{
    static const std::string separator = [] {
        const std::string sep = SystemDecimalSeparator();
        return sep.empty() ? std::string(".") : sep;
    }();
    return separator;
}

std::string FloatToStr(double value, const std::string& decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // Negative zero compares equal too, so it loses its sign.
    if (value == 0) return "0";

    // 15 significant digits, d.dddddddddddddde±x, in the C locale's notation.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string text(buf);
    const bool negative = text[0] == '-';
    size_t start = negative ? 1 : 0;
    size_t e = text.find('e');
    // Leaves out the point at start + 1, so digits holds digits alone.
    std::string digits = text.substr(start, 1) + text.substr(start + 2, e - start - 2);
    int exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            // 0.00125 has digits 125 and exponent -3, so 3 - 1 = 2 zeros precede them.
            out += "0" + decimalSeparator + std::string(size_t(-exponent - 1), '0') + digits;
        } else if (size_t(exponent) + 1 >= digits.size()) {
            // 1500 has digits 15 and exponent 3, so 4 - 2 = 2 zeros follow.
            out += digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, size_t(exponent) + 1) + decimalSeparator + digits.substr(size_t(exponent) + 1);
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
        out += "E" + std::to_string(exponent);
    }
    return out;
}

std::string FloatToStr(double value) { return FloatToStr(value, LocaleDecimalSeparator()); }

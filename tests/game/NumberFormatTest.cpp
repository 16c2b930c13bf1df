// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the player reads them: the general floating-point format.
#include "game/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormatTest, FloatsInTheGeneralFormat)
{
    struct Case {
        double value;
        const char* separator;
        const char* text;
    } cases[] = {
        {0.0, ".", "0"},
        {-0.0, ".", "0"},
        {5.0, ".", "5"},
        {100.0, ",", "100"}, // a whole value has no separator, and its zeros stay
        {1.5, ".", "1.5"},
        {1.5, ",", "1,5"},
        {7.0 / 3, ".", "2.33333333333333"}, // 15 significant digits
        {7.0 / 3, ",", "2,33333333333333"},
        {2.0 / 3, ".", "0.666666666666667"}, // rounded at the 15th digit
        {5.0 / 3, ".", "1.66666666666667"},
        {2.5, ".", "2.5"},
        {1.12, ".", "1.12"},
        {0.1 + 0.2, ".", "0.3"},        // trailing zeros of the 15 digits dropped
        {9.999999999999999, ".", "10"}, // rounds up to a whole value
        {-0.5, ".", "-0.5"},
        {-150.0, ".", "-150"},
        {123456789012345.0, ".", "123456789012345"}, // fifteen digits, still fixed
        {1e15, ".", "1E15"},
        {999999999999999.9, ".", "1E15"}, // rounds up into the scientific range
        {-2e16, ".", "-2E16"},
        {1.5e20, ",", "1,5E20"},
        {0.00001, ".", "0.00001"}, // the smallest in fixed notation
        {0.000012345, ",", "0,000012345"},
        {1e-6, ".", "1E-6"},
        {-1.25e-7, ",", "-1,25E-7"},
        {1e100, ".", "1E100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("expected ") + c.text);
        EXPECT_EQ(FloatToStr(c.value, c.separator), c.text);
    }
}

} // namespace

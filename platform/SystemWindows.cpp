// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's system-specific part on Windows (platform/System.h).
#include "platform/System.h"

#include "common/Texts.h"
#include "common/Utf16.h"

#include <windows.h>

#include <timeapi.h>

std::string ChooseVideoDriver(const std::string&) { return R_("the display"); }

// Windows wakes sleepers on its timer tick, 15.6 ms unless asked for 1 ms.
void SharpenTimers() { timeBeginPeriod(1); }

void LowerThisThreadsPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST); }

std::string SystemDecimalSeparator()
{
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) return "";
    return Narrow(separator);
}

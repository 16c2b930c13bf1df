// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's system-specific part in the browser (platform/System.h):
// SDL's emscripten driver draws into the page's canvas; the page has no
// timer slack or thread priority to change; numbers take the game's own
// decimal separator, since the page's locale is not the C library's.
#include "platform/System.h"

#include "common/Texts.h"

std::string ChooseVideoDriver(const std::string&) { return R_("the display"); }

void SharpenTimers() {}

void LowerThisThreadsPriority() {}

std::string SystemDecimalSeparator() { return ""; }

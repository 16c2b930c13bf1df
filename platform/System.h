// SPDX-License-Identifier: GPL-3.0-or-later
// The few things of the platform layer that differ between the systems
// (SystemLinux.cpp, SystemWindows.cpp): the choice of SDL's video driver, the
// timer's precision, a background thread's priority, and the user's decimal
// separator.
#pragma once

#include <string>

// Chooses the video driver before SDL starts, and names the display for the
// message when it cannot be opened. Linux: X11 or Wayland, whichever the
// environment names (EDisplayMissing when neither), and the window class
// `appId`. Windows: SDL's own choice, "the display".
std::string ChooseVideoDriver(const std::string& appId);

// Asks the system to wake the calling thread's sleeps as close to their time
// as it can.
void SharpenTimers();

// Gives the calling thread the lowest priority: its work may wait.
void LowerThisThreadsPriority();

// The decimal separator of the user's number format ("" when there is none):
// on Linux the locale's (LC_NUMERIC, LC_ALL or LANG), on Windows the region
// settings'.
std::string SystemDecimalSeparator();

// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program in the browser (platform/EndSignals.h): a page gets
// no signals. Closing the tab is the page's business (the data folder's
// last write-through); the game ends as on Esc or "Konec" only from inside.
#include "platform/EndSignals.h"

void InstallEndSignals() {}

OutsideTheLoop::OutsideTheLoop() {}

OutsideTheLoop::~OutsideTheLoop() {}

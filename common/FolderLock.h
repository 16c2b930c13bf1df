// SPDX-License-Identifier: GPL-3.0-or-later
// One copy of the game per data folder.
#pragma once

#include <string>

// Takes the lock of `folder` (the kernel's lock on the file "brelovka.lock" in
// it) for as long as the process lives; the kernel lets go of it when the
// process ends, however it ends. False only when another process holds it; a
// folder where the lock file cannot be made (read-only) is not locked.
bool LockDataFolder(const std::string& folder);

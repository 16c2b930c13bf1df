// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 inside, UTF-16 at the Windows calls: the two conversions, and the
// command line of a Windows program in UTF-8 (Windows only).
#pragma once

#include <string>
#include <vector>

// `text` in UTF-16, with every '/' as '\' (what the Windows calls take).
std::wstring Wide(const std::string& text);
// `text` in UTF-8, with every '\' as '/' (what the programs use inside).
std::string Narrow(const std::wstring& text);
// The program's arguments in UTF-8, from the wide command line.
std::vector<std::string> Utf8Arguments();

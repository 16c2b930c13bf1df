// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Utf16.h"

#include <windows.h>

#include <shellapi.h>

std::wstring Wide(const std::string& text)
{
    // The Windows conversion rejects a length of zero, so empty text never reaches it.
    if (text.empty()) return {};
    // The first call only measures, the second fills. Passing the length explicitly keeps a
    // terminator out of the count.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
    // Going byte by byte cannot split a character, since every byte of a multi-byte UTF-8 sequence
    // is 0x80 or above.
    for (char& c : narrow)
        if (c == '\\') c = '/';
    return narrow;
}

std::vector<std::string> Utf8Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i) {
        std::string argument;
        const std::wstring one = wide[i];
        // An empty argument measures 0 and is still added, so later arguments keep their
        // positions.
        const int size = WideCharToMultiByte(CP_UTF8, 0, one.data(), int(one.size()), nullptr, 0, nullptr, nullptr);
        argument.resize(size_t(size));
        WideCharToMultiByte(CP_UTF8, 0, one.data(), int(one.size()), argument.data(), size, nullptr, nullptr);
        arguments.push_back(argument); // as given: a '\' in an argument stays
    }
    // The pointers and strings share one block, so a single free releases them all.
    LocalFree(wide);
    return arguments;
}

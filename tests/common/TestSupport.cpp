// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Gives each test a private working folder and turns file contents, folder listings and exceptions
// into plain values to compare. SetUp moves the whole process into the new folder, so relative
// paths land there until TearDown moves back. Error and ErrorOf share one text form, so an
// expected and a caught error compare as strings.
void InTempDir::SetUp()
{
    oldCwd_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "brelovka-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "mkdtemp: errno " << errno;
    // mkdtemp replaces the X's in place, so the name is taken only after it. On failure dir_ stays
    // empty and TearDown removes nothing.
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
}

void InTempDir::TearDown()
{
    if (!oldCwd_.empty()) {
        EXPECT_EQ(chdir(oldCwd_.c_str()), 0);
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << "cannot write " << path;
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes CountingBytes(size_t size, uint8_t first)
{
    Bytes bytes(size);
    // Wraps past 255: size 3 from 0xFE gives FE FF 00.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

std::string AboutFile(const std::string& message, const std::string& file)
{
    return message + "\n" + std::filesystem::current_path().string() + "/" + file;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Error(int code, const std::string& message) { return std::to_string(code) + ": " + message; }

std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EInOutError& e) {
        return Error(e.ErrorCode, e.what());
    } catch (const std::exception& e) {
        return std::string("other exception: ") + e.what();
    }
    // Anything thrown that is not a std::exception passes through to the caller.
    return "no exception";
}

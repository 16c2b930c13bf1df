// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests of common/ and resetter/: a private working folder per
// test, file contents, immutable files and a forked child for limits that must
// not touch the test process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Exception.h"

using Bytes = std::vector<uint8_t>;

// Runs each test in a fresh temporary folder as the working directory, and
// removes the folder afterwards.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string oldCwd_;
    std::string dir_;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);                                // fails the test if unreadable
Bytes CountingBytes(size_t size, uint8_t first = 1);                     // first, first+1, ...
std::vector<std::string> FolderEntries(const std::string& folder = "."); // sorted
// An error box's text about `file` of the working folder: `message`, then the
// file's full path on the next line.
std::string AboutFile(const std::string& message, const std::string& file);

// Sets the immutable flag of a file for as long as it lives. Set() is false
// when the file system refuses the flag; the test should then skip.
class ImmutableFlag {
public:
    explicit ImmutableFlag(std::string path)
        : path_(std::move(path))
    {
    }
    ~ImmutableFlag();
    bool Set();

private:
    std::string path_;
    bool set_ = false;
};

// Runs `body` in a forked child and returns the text it returned, so a test
// can lower process limits there without touching the test process itself.
// `prepare`, when given, runs first in the child with the descriptor of the
// channel to the parent.
std::string InChild(const std::function<std::string()>& body, const std::function<void(int channel)>& prepare = {});

// InChild with the system calls `calls` (SYS_write, SYS_fdatasync, ...)
// failing with errno `err` on every file the child opens: a full disk, as the
// program meets it, without filling one.
// Not for write() under the sanitizers: their own memory probe writes to a
// pipe and stops the child on any error but EFAULT (see WriteFailuresWork).
std::string InChildFailing(const std::vector<int>& calls, int err, const std::function<std::string()>& body);

// Whether InChildFailing may fail write(): false in the sanitizer build.
constexpr bool WriteFailuresWork =
#ifdef __SANITIZE_ADDRESS__
    false;
#else
    true;
#endif

// What `action` threw, as "code: message", or "no exception".
std::string ErrorOf(const std::function<void()>& action);

// "code: message" of an expected EInOutError.
std::string Error(int code, const std::string& message);

// SPDX-License-Identifier: GPL-3.0-or-later
// The helpers of TestSupport.h that need Linux: the immutable flag, and a
// forked child, filtered by seccomp when asked (the web build's tests have
// neither).
#include "TestSupport.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

namespace {

// Switches the immutable flag of a file and runs test bodies in forked children whose text comes
// back through a pipe. InChildFailing is InChild with a prepare step that installs a seccomp
// filter, so the failing calls stay in the child.
bool ChangeImmutable(const std::string& path, bool on)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Changes one bit of the flags just read, so the file's others survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

} // namespace

ImmutableFlag::~ImmutableFlag()
{
    // An immutable file cannot be deleted, so this must run before the test's folder is removed.
    if (set_) ChangeImmutable(path_, false);
}

bool ImmutableFlag::Set()
{
    set_ = ChangeImmutable(path_, true);
    return set_;
}

std::string InChild(const std::function<std::string()>& body, const std::function<void(int)>& prepare)
{
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(channel[0]);
        if (prepare) prepare(channel[1]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("unexpected exception: ") + e.what();
        }
        ssize_t written = write(channel[1], result.data(), result.size());
        // _exit skips the exit handlers and buffered output copied from the parent.
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    // While the parent held this end open, its read would never see the end of the data.
    close(channel[1]);
    std::string result;
    char chunk[256];
    ssize_t n;
    while ((n = read(channel[0], chunk, sizeof chunk)) > 0) result.append(chunk, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    // Waiting comes after reading: a child with more text than the pipe holds would otherwise
    // block forever.
    waitpid(child, &status, 0);
    // The raw wait status is shown: exit code 3 reads as 768, death by SIGALRM as 14.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " [child failed, status " + std::to_string(status) + "]";
    return result;
}

std::string InChildFailing(const std::vector<int>& calls, int err, const std::function<std::string()>& body)
{
    return InChild(body, [&](int channel) {
        // A filter that makes `calls` on descriptors above 2, other than the
        // channel to the parent, fail with `err`.
        std::vector<sock_filter> filter;
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        // A match jumps over the remaining comparisons and the ALLOW: with two calls, the first
        // skips 2 instructions, the second 1.
        for (size_t i = 0; i < calls.size(); ++i)
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(calls[i]), uint8_t(calls.size() - i), 0));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
        // Descriptors 0 to 2 skip two instructions, to the last ALLOW.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 0, 2));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(channel), 1, 0));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (uint32_t(err) & SECCOMP_RET_DATA)));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        sock_fprog program{uint16_t(filter.size()), filter.data()};
        // Without privileges, the kernel accepts a filter only after PR_SET_NO_NEW_PRIVS.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(3);
    });
}

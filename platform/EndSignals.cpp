// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EndSignals.h"

#include "common/FolderLock.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t outside = 0;   // waits outside the loop now under way
volatile sig_atomic_t requested = 0; // a signal came and was passed on: this one
struct sigaction passedOn[2];        // SDL's handlers of SIGTERM and SIGINT
struct sigaction mine = {};
bool installed = false;

int Slot(int signal) { return signal == SIGTERM ? 0 : 1; }

void EndAtOnce(int signal)
{
    // Delivered with its default action as soon as the handler returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void OnEndSignal(int signal)
{
    const struct sigaction& next = passedOn[Slot(signal)];
    const bool hasHandler = !(next.sa_flags & SA_SIGINFO) && next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN;
    if (outside > 0 || requested || !hasHandler) {
        EndAtOnce(signal);
        return;
    }
    requested = signal;
    next.sa_handler(signal);
    // SDL's handler puts itself back in place of the one that called it; the
    // next signal must find this one again.
    sigaction(signal, &mine, nullptr);
}

// A wait for another process's lock of the data folder is a wait outside the
// loop; a signal that came before it ends the program as it begins.
void WaitingForTheLock(bool begins)
{
    if (!begins) {
        outside = outside - 1;
        return;
    }
    outside = outside + 1;
    if (requested) EndAtOnce(requested);
}

// In a child forked outside the loop: ends with its parent.
void ChildOfAWait()
{
    if (outside > 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() == 1) _exit(1); // the parent ended already
    }
}

} // namespace

void InstallEndSignals()
{
    if (installed) return;
    installed = true;
    pthread_atfork(nullptr, nullptr, ChildOfAWait);
    SetLockWaitHook(WaitingForTheLock);
    mine.sa_handler = OnEndSignal;
    sigemptyset(&mine.sa_mask);
    for (int signal : {SIGTERM, SIGINT}) {
        struct sigaction now = {};
        if (sigaction(signal, nullptr, &now) != 0 || (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN))
            continue;
        passedOn[Slot(signal)] = now;
        sigaction(signal, &mine, nullptr);
    }
}

OutsideTheLoop::OutsideTheLoop() { outside = outside + 1; }

OutsideTheLoop::~OutsideTheLoop() { outside = outside - 1; }

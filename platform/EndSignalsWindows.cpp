// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the program on Windows (platform/EndSignals.h): Ctrl+C or
// Ctrl+Break in a console, the console closed, the user logging off and the
// system shutting down come to a handler of their own thread. In the message
// loop they close the window, as SDL does when its window is closed; while
// the program waits outside the loop, or when one came already, they end it
// at once. Every file is written whole or not at all, so nothing is lost.
#include "platform/EndSignals.h"

#include <SDL_events.h>
#include <windows.h>

#include <atomic>

namespace {

std::atomic<int> outside{0};         // waits outside the loop now under way
std::atomic<bool> requested{false};  // an end came and was passed on
bool installed = false;

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (outside > 0 || requested.exchange(true)) ExitProcess(STATUS_CONTROL_C_EXIT);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Windows ends the process as soon as the handler returns from these
    // three: wait here while the loop ends the game; the process ends with it.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    return TRUE;
}

} // namespace

void InstallEndSignals()
{
    if (installed) return;
    installed = true;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

OutsideTheLoop::OutsideTheLoop() { ++outside; }

OutsideTheLoop::~OutsideTheLoop() { --outside; }

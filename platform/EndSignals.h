// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT. In the message loop they close the window, through SDL's
// own handling (which wakes its wait for events); while the program waits
// outside the loop (an error box is open, a greeting is being said, another
// process holds the data folder's lock) or when one came already, they end it
// at once. Every file is written whole or not at all, so nothing is lost.
#pragma once

// Puts the handler in front of SDL's, once SDL is started, and keeps it there
// (SDL's handler puts itself back each time it runs). A signal that was
// ignored when the program started stays ignored.
void InstallEndSignals();

// Marks a wait outside the message loop for as long as it lives. A process
// forked meanwhile (SDL shows its message box from a child of its own) ends
// with the program.
class OutsideTheLoop {
public:
    OutsideTheLoop();
    ~OutsideTheLoop();
    OutsideTheLoop(const OutsideTheLoop&) = delete;
    OutsideTheLoop& operator=(const OutsideTheLoop&) = delete;
};

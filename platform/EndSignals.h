// SIGTERM and SIGINT. In the message loop they close the window, as SDL's own
// handling does; while the program waits outside the loop (an error box is
// open, a greeting is being said) or when one came already, they end it at
// once. Every file is written whole or not at all, so nothing is lost.
#pragma once

// Puts the handler in front of SDL's, once SDL is started. A signal that was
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

// SPDX-License-Identifier: GPL-3.0-or-later
// The message loop and the error box on a desktop: the loop's passes wait
// for events and frames, the box is the system's own, shown by SDL.
#include "platform/EndSignals.h"
#include "platform/Forms.h"
#include "platform/SdlInternal.h"

void TApplication::Run(TForm& form)
{
    while (Step(form, true)) {
    }
}

void TApplication::SystemErrorBox(const std::string& caption, const std::string& text)
{
    SDL_Window* parent = mainForm_ ? mainForm_->Internal().window : nullptr;
    const OutsideTheLoop wait;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent) != 0)
        SDL_Log("%s: %s", caption.c_str(), text.c_str());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "resetter/Form1.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <exception>

#include "common/Exception.h"
#include "common/Texts.h"
#include "resetter/ResetTopList.h"

// The window's class stays "Cistomat" in every language; its title and the
// error boxes' caption are translated.
const char* const CistomatCaption = N_("Cistomat");

namespace {

Fl_Button* MakeButton(int x, int y, const char* label)
{
    auto* button = new Fl_Button(x, y, 75, 25, label);
    button->labelfont(FL_HELVETICA_BOLD);
    button->labelsize(11);
    return button;
}

} // namespace

TForm1::TForm1()
    : ShowError(ShowErrorBox)
{
    // The client area; with the frame the window is about 116 x 112.
    Window = std::make_unique<Fl_Window>(199, 197, 108, 85, _(CistomatCaption));
    Window->xclass(CistomatCaption);
    Window->color(FL_BACKGROUND_COLOR);
    // The buttons keep their place and size when the window is resized, and the
    // window may take any size the user gives it.
    Window->resizable(nullptr);
    Window->size_range(1, 1);
    Window->callback(OnWindowClose, this);

    // Created in tab order. Button2 overlaps Button1 by one pixel, as designed.
    Button1 = MakeButton(16, 16, _("Zuvez!!!!"));
    Button1->callback(OnButton1, this);
    Button2 = MakeButton(16, 40, _("Konec"));
    Button2->callback(OnButton2, this);
    Window->end();
}

TForm1::~TForm1() = default;

void TForm1::Show() { Window->show(); }

void TForm1::Button1Click() { WriteDefaultTopList(); }

void TForm1::Button2Click() { Window->hide(); }

void TForm1::HandleClick(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        ShowError(MessageWithFile(e));
    }
}

void TForm1::OnButton1(Fl_Widget*, void* form) { static_cast<TForm1*>(form)->HandleClick(&TForm1::Button1Click); }

void TForm1::OnButton2(Fl_Widget*, void* form) { static_cast<TForm1*>(form)->HandleClick(&TForm1::Button2Click); }

void TForm1::OnWindowClose(Fl_Widget*, void* form)
{
    // FLTK closes a window on Esc by default; here only the frame's close
    // button does.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<TForm1*>(form)->Window->hide();
}

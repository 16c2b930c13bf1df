// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's error box: the message in an alert no wider than the screen.
// Apart from the window's code: FLTK's drawing header brings in X11's, whose
// macros take the window's button names.
#include "resetter/Form1.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <algorithm>

#include "common/Exception.h"
#include "common/Texts.h"

// Last: X11's headers define Button1 and Button2 as macros.
#include <FL/fl_draw.H>

std::string WrapToWidth(const std::string& text, double most, const std::function<double(const std::string&)>& width)
{
    std::string wrapped, line;
    for (size_t at = 0; at < text.size();) {
        size_t next = at + 1; // one character, of however many bytes
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string character = text.substr(at, next - at);
        at = next;
        if (!line.empty() && width(line + character) > most) {
            if (character == " ") { // the break goes here, the space with it
                wrapped += line + "\n";
                line.clear();
                continue;
            }
            const size_t space = line.rfind(' ');
            if (space != std::string::npos && space > 0) {
                wrapped += line.substr(0, space) + "\n";
                line = line.substr(space + 1);
            } else {
                wrapped += line + "\n";
                line.clear();
            }
        }
        line += character;
    }
    return wrapped + line;
}

void ShowErrorBox(const std::string& message)
{
    fl_message_title(_(CistomatCaption));
    // The text stands beside the icon, within the box's margins.
    fl_font(fl_message_font_, fl_message_size_ > 0 ? fl_message_size_ : FL_NORMAL_SIZE);
    const double most = std::max(200, Fl::w() - 120);
    const std::string text =
        WrapToWidth(ErrorBoxText(message), most, [](const std::string& line) { return fl_width(line.c_str()); });
    fl_alert("%s", text.c_str());
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of Cistomat: a button that resets the top list and a button
// that ends the program.
#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <memory>
#include <string>

// `text` broken into lines no wider than `most` as `width` measures them: at
// the last space that fits, else (a long path) between two characters.
std::string WrapToWidth(const std::string& text, double most, const std::function<double(const std::string&)>& width);

class TForm1 {
public:
    TForm1();
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    void Show();

    void Button1Click(); // writes the default top list
    void Button2Click(); // closes the window, which ends the program

    // Shows the message of an exception that left a click. By default a modal
    // alert captioned "Cistomat"; tests put their own here.
    std::function<void(const std::string& message)> ShowError;

    std::unique_ptr<Fl_Window> Window;
    Fl_Button* Button1; // owned by Window
    Fl_Button* Button2; // owned by Window

private:
    // Runs a click handler; whatever it throws ends up in ShowError.
    void HandleClick(void (TForm1::*handler)());

    static void OnButton1(Fl_Widget*, void* form);
    static void OnButton2(Fl_Widget*, void* form);
    static void OnWindowClose(Fl_Widget*, void* form);
};

extern const char* const CistomatCaption; // "Cistomat", translated where shown

// A modal alert captioned "Cistomat" with the message (resetter/ErrorBox.cpp),
// its lines broken to fit the screen: the default of TForm1::ShowError.
void ShowErrorBox(const std::string& message);

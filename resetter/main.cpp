// Cistomat: resets the top list of Brelovka in the current folder.
#include <FL/Fl.H>

#include "resetter/Form1.h"

int main()
{
    TForm1 form;
    form.Show();
    return Fl::run();
}

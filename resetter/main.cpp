// Cistomat: resets the top list of Brelovka in the current folder.
#include <FL/Fl.H>

#include "resetter/Form1.h"

#include <csignal>

int main()
{
    std::signal(SIGXFSZ, SIG_IGN); // a write over the file-size limit then fails with "Disk full"
    TForm1 form;
    form.Show();
    return Fl::run();
}

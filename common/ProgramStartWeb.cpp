// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' start in the browser (common/ProgramStart.h).
//  - Emscripten starts with a umask of 0777: the record files' modes
//    (FilesPosix.cpp) would be 0, and the next open of one would fail with
//    "File access denied". The usual 022 instead.
//  - In the page, the site's data (the menu pictures, the face, the
//    catalogues) is unpacked below /site as an installed game's is: the
//    program stands at /site/bin, where /proc/self/exe then points, and
//    finds its data as an installed program does. Under node (the tests) the
//    program is node's, and takes the build tree's data.
//  - A program that ends by returning from main (a second copy, a data
//    folder that cannot be made) tells the page, which says that the game
//    has ended (dist/web/site/page.js); the game's loop tells it itself.
#include "common/ProgramStart.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

EM_JS(void, TellPageTheEnd, (), {
    if (typeof BrelovkaPage == "object") BrelovkaPage.ended();
});

constexpr const char* kSite = "/site";
constexpr const char* kSiteProgram = "/site/bin/brelovka";

} // namespace

ProgramStart::ProgramStart(int argc, char** argv)
    : arguments_(argv, argv + argc)
{
    for (const std::string& argument : arguments_) pointers_.push_back(argument.c_str());
    umask(022);
    struct stat site;
    if (stat(kSite, &site) == 0 && S_ISDIR(site.st_mode)) symlink(kSiteProgram, "/proc/self/exe");
}

ProgramStart::~ProgramStart() { TellPageTheEnd(); }

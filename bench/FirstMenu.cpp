// SPDX-License-Identifier: GPL-3.0-or-later
// Times a launch of the game from outside, as a player sees it: starts a
// command (the game itself, or ./run.sh) and watches the X display until a
// window titled "Brelovka vs K7.B" shows the main menu, that is, until points
// of menu.bmp away from the cursor bar and the hint are on the window. Prints
// the milliseconds from just before the start, then ends the command.
// Usage: first_menu MENU_BMP COMMAND [ARGS...]
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Point {
    int x, y;
    int r, g, b;
};

double NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string Title(Display* d, Window w)
{
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False), name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, name, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* old = nullptr;
    if (XFetchName(d, w, &old) && old) {
        title = old;
        XFree(old);
    }
    return title;
}

Window Find(Display* d, Window w, const std::string& title)
{
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && Title(d, w) == title) return w;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = Find(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool Shows(Display* d, Window w, const std::vector<Point>& points)
{
    for (const Point& p : points) {
        XImage* img = XGetImage(d, w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return false;
        unsigned long px = XGetPixel(img, 0, 0);
        int r = int((px & img->red_mask) >> 16), g = int((px & img->green_mask) >> 8), b = int(px & img->blue_mask);
        XDestroyImage(img);
        if (std::abs(r - p.r) > 8 || std::abs(g - p.g) > 8 || std::abs(b - p.b) > 8) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_menu MENU_BMP COMMAND [ARGS...]\n");
        return 2;
    }
    // Points of the menu picture outside the cursor bar (120..419 x 60..295)
    // and the hint (36..330 x 296..321), that are not black.
    SDL_Surface* bmp = SDL_LoadBMP(argv[1]);
    if (!bmp) return std::fprintf(stderr, "cannot read %s\n", argv[1]), 1;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0);
    std::vector<Point> points;
    for (int y = 10; y < 480; y += 47)
        for (int x = 7; x < 640; x += 61) {
            if ((x >= 110 && x <= 430 && y >= 50 && y <= 330)) continue;
            Uint32 px = static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
            Point p{x, y, int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
            if (p.r + p.g + p.b > 60) points.push_back(p);
        }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(bmp);

    Display* d = XOpenDisplay(nullptr);
    if (!d) return std::fprintf(stderr, "no display\n"), 1;
    XSetErrorHandler(IgnoreErrors);

    const double start = NowMs();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    setpgid(child, child);
    double found = -1;
    while (NowMs() - start < 30000) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the command ended before its menu was seen\n");
            return 1;
        }
        Window w = Find(d, DefaultRootWindow(d), "Brelovka vs K7.B");
        if (w && Shows(d, w, points)) {
            found = NowMs() - start;
            break;
        }
        usleep(1000);
    }
    kill(-child, SIGTERM);
    for (int i = 0; i < 300 && waitpid(child, nullptr, WNOHANG) == 0; ++i) usleep(10000);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(d);
    if (found < 0) return std::fprintf(stderr, "no main menu within 30 s\n"), 1;
    std::printf("first menu after %.1f ms\n", found);
    return 0;
}

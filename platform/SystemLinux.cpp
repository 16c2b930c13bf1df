// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's system-specific part on Linux (platform/System.h).
#include "platform/System.h"

#include "platform/Forms.h"
#include "platform/SdlInternal.h"

#include "common/Texts.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The timer slack of the thread: how late the kernel may wake it to batch
// wake-ups (50 us by default, more for background tasks).
constexpr unsigned long kTimerSlackNs = 20000;

} // namespace

std::string ChooseVideoDriver(const std::string& appId)
{
    // Left to itself, SDL would fall back to a driver that shows nothing.
    std::string display = R_("the display");
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        if (!hasX11 && !hasWayland) throw EDisplayMissing(R_("no display: neither DISPLAY nor WAYLAND_DISPLAY is set"));
        SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland");
        display = hasX11 ? Filled(R_("display %s"), {x11}) : Filled(R_("Wayland display %s"), {wayland});
        if (hasX11 && hasWayland) display = Filled(R_("%s or Wayland display %s"), {display, wayland});
    }
    if (!appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    }
    return display;
}

void SharpenTimers() { prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0); }

void LowerThisThreadsPriority() { setpriority(PRIO_PROCESS, id_t(gettid()), 19); }

std::string SystemDecimalSeparator()
{
    std::string separator;
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (loc != locale_t(0)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, loc);
        if (radix) separator = radix;
        freelocale(loc);
    }
    return separator;
}

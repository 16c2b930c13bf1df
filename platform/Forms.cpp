#include "platform/Forms.h"

#include "common/Exception.h"
#include "platform/DXDraw.h"
#include "platform/SdlInternal.h"
#include "platform/Text.h"
#include "platform/Timers.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

std::string ProgramPath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string("program");
}

template <class T>
void Remove(std::vector<T*>& v, T* item)
{
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

} // namespace

TApplication::TApplication(TClock& clock)
    : Title(TitleFromProgramPath(ProgramPath())),
      sdl_(std::make_unique<Sdl>()),
      clock_(clock)
{
    ErrorBox = [this](const std::string& caption, const std::string& text) {
        SDL_Window* parent = mainForm_ ? mainForm_->Internal().window : nullptr;
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), parent) != 0)
            SDL_Log("%s: %s", caption.c_str(), text.c_str());
    };
}

TApplication::~TApplication()
{
    if (sdlStarted_) SDL_Quit();
}

void TApplication::Initialize()
{
    if (!sdlStarted_) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw Exception(std::string("The display cannot be opened: ") + SDL_GetError());
        sdlStarted_ = true;
    }
    CanvasFontFile();
}

void TApplication::ShowException(const std::exception& e)
{
    if (ErrorBox) ErrorBox(Title, ErrorBoxText(e.what()));
}

void TApplication::CreateForm(TForm& form)
{
    if (!mainForm_) mainForm_ = &form;
    Guard([&] {
        if (form.OnCreate) form.OnCreate();
    });
    Guard([&] { form.Show(); });
}

void TApplication::Run(TForm& form)
{
    mainForm_ = &form;
    SDL_Event event;
    while (!form.Closed()) {
        if (form.WantsIdleTicks()) {
            while (!form.Closed() && SDL_PollEvent(&event)) form.Internal().HandleEvent(event);
        } else {
            int timeout = form.MsUntilNextTimer(clock_.NowMs());
            bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
            if (got) {
                form.Internal().HandleEvent(event);
                while (!form.Closed() && SDL_PollEvent(&event)) form.Internal().HandleEvent(event);
            }
        }
        if (form.Closed()) break;
        uint64_t now = clock_.NowMs();
        form.PollTimers(now);
        if (form.WantsIdleTicks()) {
            RefreshKeyStateFromSdl();
            form.TickDXTimers(now);
        }
    }
}

void TApplication::ProcessMessages()
{
    if (!mainForm_) return;
    SDL_Event event;
    while (!mainForm_->Closed() && SDL_PollEvent(&event)) mainForm_->Internal().HandleEvent(event);
}

TForm::TForm(TApplication& app)
    : app_(app),
      sdl_(std::make_unique<Sdl>(*this))
{
}

TForm::~TForm()
{
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    if (sdl_->window) SDL_SetWindowBordered(sdl_->window, style == bsNone ? SDL_FALSE : SDL_TRUE);
}

void TForm::Show()
{
    if (sdl_->window) {
        SDL_ShowWindow(sdl_->window);
        return;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (borderStyle_ == bsNone) flags |= SDL_WINDOW_BORDERLESS;
    sdl_->window = SDL_CreateWindow(Caption.c_str(), Left, Top, ClientWidth, ClientHeight, flags);
    if (!sdl_->window) throw Exception(std::string("The window cannot be made: ") + SDL_GetError());
    if (!Icon.Empty()) SDL_SetWindowIcon(sdl_->window, Icon.Surface()->s);
    SDL_RaiseWindow(sdl_->window);
    if (dxdraw_) {
        ApplyCursor(dxdraw_->Cursor());
        if (dxdraw_->AutoInitialize) dxdraw_->Initialize();
    }
}

void TForm::Close()
{
    closed_ = true;
    if (sdl_->window) SDL_HideWindow(sdl_->window);
}

bool TForm::Active() const { return sdl_->window && SDL_GetKeyboardFocus() == sdl_->window; }

void TForm::AttachTimer(TDXTimer* timer) { dxTimers_.push_back(timer); }
void TForm::DetachTimer(TDXTimer* timer) { Remove(dxTimers_, timer); }
void TForm::AttachTimer(TTimer* timer) { timers_.push_back(timer); }
void TForm::DetachTimer(TTimer* timer) { Remove(timers_, timer); }

void TForm::ApplyCursor(TCursor cursor)
{
    if (sdl_->window) SDL_ShowCursor(cursor == crNone ? SDL_DISABLE : SDL_ENABLE);
}

void TForm::PressKey(uint16_t key, TShiftState shift)
{
    if (key == 0 || !OnKeyDown) return;
    app_.Guard([&] { OnKeyDown(key, shift); });
}

void TForm::Sdl::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        form.Close();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) form.Close();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && form.dxdraw_) form.dxdraw_->Repaint();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        if (form.dxdraw_) form.dxdraw_->MarkLost();
        break;
    case SDL_KEYDOWN: {
        TShiftState shift = 0;
        if (event.key.keysym.mod & KMOD_SHIFT) shift |= ssShift;
        if (event.key.keysym.mod & KMOD_ALT) shift |= ssAlt;
        if (event.key.keysym.mod & KMOD_CTRL) shift |= ssCtrl;
        form.PressKey(VirtualKeyFromSdl(event.key.keysym.sym), shift);
        break;
    }
    default:
        break;
    }
}

bool TForm::WantsIdleTicks() const
{
    for (const TDXTimer* t : dxTimers_)
        if (t->Enabled() && (!t->ActiveOnly || Active())) return true;
    return false;
}

int TForm::MsUntilNextTimer(uint64_t nowMs) const
{
    int wait = -1;
    for (const TTimer* t : timers_) {
        if (!t->Enabled()) continue;
        int ms = t->DueMs() > nowMs ? int(std::min<uint64_t>(t->DueMs() - nowMs, INT_MAX)) : 0;
        if (wait < 0 || ms < wait) wait = ms;
    }
    // While a game is paused in the background, look again now and then.
    bool paused = std::any_of(dxTimers_.begin(), dxTimers_.end(), [](const TDXTimer* t) { return t->Enabled(); });
    if (paused && (wait < 0 || wait > 100)) wait = 100;
    return wait;
}

void TForm::PollTimers(uint64_t nowMs)
{
    for (size_t i = 0; i < timers_.size(); ++i) {
        TTimer* t = timers_[i];
        app_.Guard([&] { t->Poll(nowMs); });
    }
}

void TForm::TickDXTimers(uint64_t nowMs)
{
    for (size_t i = 0; i < dxTimers_.size(); ++i) {
        TDXTimer* t = dxTimers_[i];
        if (t->Enabled() && (!t->ActiveOnly || Active())) app_.Guard([&] { t->DoTick(nowMs); });
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessGame.h"

#include "common/Random.h"
#include "common/TopList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

std::string MakeScratchFolder()
{
    // Before anything of SDL starts: the dummy video driver, and an audio
    // driver that does not exist, so the game runs silent.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "brelovka-silent", 1);
    // In memory where there is such a folder: every write of the game syncs.
    const std::filesystem::path base =
        access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    // Constructed before the handler below is registered, so at exit the handler runs first and
    // still finds the list alive.
    static std::vector<std::string> made;
    std::string dir = (base / "brelovka-drive-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so from here on dir holds the real folder
    // name.
    if (!mkdtemp(dir.data())) throw std::runtime_error("no scratch folder");
    // Removed at exit, also when the program ends before its statics are destroyed.
    if (made.empty())
        std::atexit([] {
            // The error code overload reports failure without throwing; an exception leaving an
            // exit handler would end the program.
            std::error_code ignored;
            for (const std::string& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    made.push_back(dir);
    return dir;
}

} // namespace

// The folder stays the working directory until exit, when the handler removes it.
std::string EnterScratchFolder()
{
    const std::string dir = MakeScratchFolder();
    std::filesystem::current_path(dir);
    return dir;
}

// Folder is set in the initializer list, so the driver variables are in place before the
// application starts. The pictures are copied after the directory change, so imagesDir must be an
// absolute path.
HeadlessGame::HeadlessGame(const std::string& imagesDir)
    : Folder(MakeScratchFolder())
{
    namespace fs = std::filesystem;
    fs::current_path(Folder);
    // The speed is a 16-bit little-endian number, hence the bytes 3, 0.
    const uint8_t flags[2] = {0, 0}, speed[2] = {3, 0};
    WriteFileBytes("presetb.sav", flags, 2);
    WriteFileBytes("presetr.sav", speed, 2);
    WriteTopList(TopListFileName, DefaultTopList());
    fs::create_directory("images");
    for (const char* name : {"menu", "line", "new", "options", "ok", "autor"})
        fs::copy_file(fs::path(imagesDir) / (std::string(name) + ".bmp"),
                      fs::path("images") / (std::string(name) + ".bmp"));

    app_ = std::make_unique<TApplication>(clock_);
    app_->Initialize();
    app_->Title = "Brelovka";
    // Set before the form exists, so an error box raised while it is created is recorded too.
    app_->ErrorBox = [this](const std::string&, const std::string& text) { Errors.push_back(text); };
    form_ = std::make_unique<TForm1>(*app_);
    app_->CreateForm(*form_);
    // Seeding comes after the default list has drawn its averages, so play starts from the same
    // random state in each run.
    RandSeed(1);
    clock_.AdvanceMs(10);
    form_->PollTimers(clock_.NowMs());
}

HeadlessGame::~HeadlessGame()
{
    // The form holds a reference to the application and must go first; the clock, a plain member,
    // outlives both.
    form_.reset();
    app_.reset();
    std::error_code ignored;
    // Leaves the folder before deleting it, so the process does not stand in a removed directory.
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(Folder, ignored);
}

void HeadlessGame::Key(uint16_t vk)
{
    uint16_t key = vk;
    app_->Guard([&] { form_->FormKeyDown(key, 0); });
}

void HeadlessGame::Tick(unsigned held)
{
    // The key table outlives the call, so it is cleared before and after: keys held in one tick do
    // not leak into the next. A held value of 5 presses left and up.
    KeyState.fill(false);
    KeyState[VK_LEFT] = held & 1;
    KeyState[VK_RIGHT] = held & 2;
    KeyState[VK_UP] = held & 4;
    KeyState[VK_DOWN] = held & 8;
    clock_.AdvanceMs(16);
    app_->Guard([&] { form_->Timer.DoTick(clock_.NowMs()); });
    KeyState.fill(false);
}

void HeadlessGame::BackToMainMenu()
{
    // Writes the state directly instead of sending keys, so it works from whichever screen the
    // last input left.
    form_->Timer.SetEnabled(false);
    form_->View.CanResume = false;
    form_->View.Screen = ScreenMainMenu;
    form_->View.MenuItem = 1;
    form_->View.CursorY = 68;
}

void WriteFileBytes(const char* path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out) throw std::runtime_error(std::string("cannot write ") + path);
}

std::vector<uint8_t> ReadFileBytes(const char* path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

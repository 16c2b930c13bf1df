// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureLoader.h"

#include "common/StartUpTimes.h"
#include "platform/System.h"

#include <exception>
#include <system_error>

TPictureLoader::~TPictureLoader()
{
    if (thread_.joinable()) thread_.join();
}

void TPictureLoader::Start(const std::vector<std::string>& paths)
{
    if (thread_.joinable()) thread_.join();
    files_.clear();
    paths_ = paths;
    for (size_t i = 0; i < paths.size(); ++i) {
        files_.push_back(std::make_unique<File>());
        files_.back()->picture = files_.back()->decoded.get_future();
    }
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Run(); // no threads here (the browser's build): read them now
    }
}

void TPictureLoader::Run()
{
    const StartUpTimes::Stamp begin = StartUpTimes::Now();
    std::vector<TPicture> pictures(files_.size());
    for (size_t i = 0; i < files_.size(); ++i) {
        File& file = *files_[i];
        try {
            pictures[i].LoadFromFile(paths_[i]);
            TPicture taken = pictures[i]; // its drawable form follows
            taken.MadeAhead(file.rgb565.get_future().share());
            file.decoded.set_value(taken);
        } catch (...) {
            file.decoded.set_exception(std::current_exception());
        }
    }
    const StartUpTimes::Stamp decoded = StartUpTimes::Now();
    StartUpTimes::RanBeside("menu pictures read and decoded", begin);
    // The drawable copies are wanted only when the renderer is up, a good
    // while later: the thread gives way meanwhile, above all to the X server
    // and the window manager, which make the window while the main thread waits.
    LowerThisThreadsPriority();
    for (size_t i = 0; i < files_.size(); ++i) {
        if (pictures[i].Empty()) continue; // not decoded: nothing waits for it
        std::shared_ptr<TSurface> rgb565;
        try {
            rgb565 = pictures[i].Rgb565();
        } catch (...) {
            // Out of memory: the surface will try again itself.
        }
        files_[i]->rgb565.set_value(rgb565);
    }
    StartUpTimes::RanBeside("menu pictures made drawable", decoded);
}

void TPictureLoader::LoadInto(size_t index, TPicture& picture) { picture = files_.at(index)->picture.get(); }

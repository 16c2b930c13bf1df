// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files read on a thread of their own while the caller goes on with
// other work: in order, each file read once, checked and decoded as
// TPicture::LoadFromFile does, and then, once all are decoded, each one's
// 16-bit drawable form made at the lowest priority, so that the drawing
// surface finds it ready when it comes up.
#pragma once

#include "platform/Picture.h"

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TPictureLoader {
public:
    TPictureLoader() = default;
    // Waits for the thread.
    ~TPictureLoader();
    TPictureLoader(const TPictureLoader&) = delete;
    TPictureLoader& operator=(const TPictureLoader&) = delete;

    // Starts reading `paths`; what an earlier start read is dropped.
    void Start(const std::vector<std::string>& paths);
    // The paths of the last start.
    const std::vector<std::string>& Paths() const { return paths_; }
    // Waits until the file `index` of the last start is decoded, then gives
    // `picture` its picture, or raises what TPicture::LoadFromFile raises for
    // that file (the picture then stays as it was).
    void LoadInto(size_t index, TPicture& picture);

private:
    struct File {
        std::promise<TPicture> decoded;
        std::future<TPicture> picture;
        std::promise<std::shared_ptr<TSurface>> rgb565;
    };
    void Run();

    std::vector<std::unique_ptr<File>> files_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

// The baseline for start-up and memory: a bare SDL program that opens a
// 640 x 480 window, presents one frame and ends. With LAUNCH_NS (the launcher's
// CLOCK_REALTIME in nanoseconds) it prints the milliseconds to that frame,
// and its steps as the game's probe does ("step MS ms CPU cpu NAME").
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {
double NowNs(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}
struct Step {
    const char* name;
    double wallNs, cpuNs; // at its end
};
std::vector<Step> steps;
void Ends(const char* step) { steps.push_back({step, NowNs(CLOCK_REALTIME), NowNs(CLOCK_THREAD_CPUTIME_ID)}); }
} // namespace

int main(int argc, char** argv)
{
    Ends("process start to main");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    Ends("display");
    SDL_Window* window = SDL_CreateWindow("bare", 315, 259, 640, 480, SDL_WINDOW_SHOWN);
    Ends("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    Ends("renderer");
    void* pixels = nullptr;
    int pitch = 0;
    SDL_LockTexture(texture, nullptr, &pixels, &pitch);
    SDL_memset(pixels, 0, size_t(pitch) * 480);
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    Ends("first frame");
    if (argc > 1) {
        double begin = std::strtod(argv[1], nullptr), cpu = 0;
        std::printf("first frame after %.1f ms\n", (steps.back().wallNs - begin) / 1e6);
        for (const Step& step : steps) {
            std::printf("step %.2f ms %.2f cpu %s\n", (step.wallNs - begin) / 1e6, (step.cpuNs - cpu) / 1e6, step.name);
            begin = step.wallNs;
            cpu = step.cpuNs;
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) std::printf("peak rss bare: %ld kB\n", std::stol(line.substr(6)));
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

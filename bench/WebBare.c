/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The bare SDL page of bench/web.sh: a 640 x 480 window on the page's canvas
   and one presented frame, with the same toolchain and SDL as the game; the
   page is told when the frame is up. */
#include <SDL.h>
#include <emscripten.h>

int main(void)
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_SetRenderDrawColor(renderer, 0, 0, 128, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM(window.firstFrameAt = performance.now());
    return 0;
}

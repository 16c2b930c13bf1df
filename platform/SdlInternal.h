// What the platform's own sources share about SDL: the SDL side of the
// components. Never included by the game; tests of the platform may.
#pragma once

#include "platform/DXDraw.h"
#include "platform/Forms.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface that the platform owns: a picture's pixels or its drawable copy.
struct TSurface {
    explicit TSurface(SDL_Surface* surface)
        : s(surface)
    {
    }
    ~TSurface() { SDL_FreeSurface(s); }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;
    SDL_Surface* s;
};

struct TApplication::Sdl {
};

struct TForm::Sdl {
    explicit Sdl(TForm& form)
        : form(form)
    {
    }
    // One event of the window's queue.
    void HandleEvent(const SDL_Event& event);

    TForm& form;
    SDL_Window* window = nullptr;
};

struct TDXDraw::Sdl {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    SDL_Surface* backBuffer = nullptr;
};

uint16_t VirtualKeyFromSdl(SDL_Keycode key);
void RefreshKeyStateFromSdl();

// The rendered text, owned by the text cache; null for an empty text.
SDL_Surface* RenderCanvasText(int pointSize, TColor color, const std::string& text);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Text.h"

#include "common/Exception.h"
#include "platform/SdlInternal.h"

#include <SDL_ttf.h>

#include <map>
#include <tuple>

namespace {

constexpr size_t kTextCacheBytes = size_t(1) << 20;

struct TextCache {
    std::map<int, TTF_Font*> fonts;
    std::map<std::tuple<int, TColor, std::string>, SurfacePtr> texts;
    size_t bytes = 0; // of the texts' pixels

    ~TextCache()
    {
        texts.clear();
        for (auto& f : fonts) TTF_CloseFont(f.second);
        if (TTF_WasInit()) TTF_Quit();
    }

    TTF_Font* Font(int pointSize)
    {
        auto it = fonts.find(pointSize);
        if (it != fonts.end()) return it->second;
        if (!TTF_WasInit() && TTF_Init() != 0) throw Exception(std::string("Text output failed: ") + TTF_GetError());
        TTF_Font* font = TTF_OpenFontDPI(CanvasFontFile().c_str(), pointSize, 96, 96);
        if (!font) throw Exception(std::string("Text output failed: ") + TTF_GetError());
        fonts.emplace(pointSize, font);
        return font;
    }
};

TextCache& Cache()
{
    static TextCache cache;
    return cache;
}

} // namespace

SDL_Surface* RenderCanvasText(int pointSize, TColor color, const std::string& text)
{
    if (text.empty()) return nullptr;
    TextCache& cache = Cache();
    auto key = std::make_tuple(pointSize, color, text);
    auto it = cache.texts.find(key);
    if (it != cache.texts.end()) return it->second.get();

    SDL_Color c{GetRValue(color), GetGValue(color), GetBValue(color), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(cache.Font(pointSize), text.c_str(), c);
    if (!rendered) throw Exception(std::string("Text output failed: ") + TTF_GetError());
    // The panel's counters and the top list make new strings as games go on,
    // a few a game, each some 10 kB of pixels: the cache starts afresh when it
    // would hold more than kTextCacheBytes (the texts of one screen are a
    // tenth of that).
    const size_t bytes = size_t(rendered->pitch) * size_t(rendered->h);
    if (cache.bytes + bytes > kTextCacheBytes) {
        cache.texts.clear();
        cache.bytes = 0;
    }
    cache.bytes += bytes;
    return cache.texts.emplace(key, SurfacePtr(rendered)).first->second.get();
}

TextCacheSize CanvasTextCacheSize()
{
    const TextCache& cache = Cache();
    return {cache.texts.size(), cache.bytes};
}

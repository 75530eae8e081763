/*
 * Finds a font file for each face, opens fonts on demand, and measures or draws text with SDL_ttf.
 * Open must succeed before a font is requested, because it fills the table of paths. Measuring and
 * drawing take the global text lock first and the font cache's own lock inside Get second; keep
 * that order. Drawing renders white text at the canvas's scale and blends it in the wanted colour.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <mutex>

namespace zeko::demo {

namespace {

// SDL_ttf shares one FreeType library between all fonts, so pictures drawn on several
// threads take turns for their text.
std::mutex g_textMutex;

// Debian's fonts-dejavu-core and fonts-noto-core; both cover German completely.
const std::map<Face, std::vector<std::string>> kCandidates = {
    {Face::Sans, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}},
    {Face::SansBold, {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"}},
    {Face::Serif, {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf"}},
    {Face::SerifBold, {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf"}},
    {Face::SerifItalic, {"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf", "/usr/share/fonts/truetype/noto/NotoSerif-Italic.ttf"}},
    {Face::Condensed, {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}},
};

} // namespace

// Fonts are closed before TTF_Quit because they depend on the library that it shuts down.
Fonts::~Fonts()
{
    for (auto& [key, font] : m_open)
        TTF_CloseFont(font);
    if (TTF_WasInit())
        TTF_Quit();
}

Result<void> Fonts::Open()
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        return Error{std::string("SDL_ttf could not start: ") + TTF_GetError()};
    for (const auto& [face, paths] : kCandidates) {
        for (const std::string& path : paths) {
            if (std::filesystem::exists(path)) {
                m_paths[face] = path;
                break;
            }
        }
        if (!m_paths.count(face))
            return Error{"no font file found for the demo pictures (looked for " + paths.front() +
                         "); install fonts-dejavu-core"};
    }
    return {};
}

TTF_Font* Fonts::Get(Face face, int pixelSize)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto key = std::make_pair(face, pixelSize);
    auto it = m_open.find(key);
    if (it != m_open.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(m_paths.at(face).c_str(), pixelSize);
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is cached as null as well, so the file is not tried again, and callers have to
    // check the result.
    m_open[key] = font;
    return font;
}

float Fonts::Measure(Face face, float size, const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_textMutex);
    // Measuring at four times the size lessens the effect of rounding to whole pixels: size 12 is
    // measured at 48, and a width of 201 there gives 50.25.
    TTF_Font* font = Get(face, static_cast<int>(std::lround(size * 4)));
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w / 4.0f;
}

float DrawText(Canvas& canvas, Fonts& fonts, const std::string& text, float x, float y, const TextStyle& style)
{
    if (text.empty())
        return 0;
    std::unique_lock<std::mutex> lock(g_textMutex);
    const int scale = canvas.Scale();
    TTF_Font* font = fonts.Get(style.face, static_cast<int>(std::lround(style.size * scale)));
    if (!font)
        return 0;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = nullptr;
    if (style.wrapWidth > 0) {
        TTF_SetFontWrappedAlign(font, style.align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : style.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_LEFT);
        rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                  static_cast<Uint32>(style.wrapWidth * scale));
    } else {
        rendered = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!rendered)
        return 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    // The rest works on this call's own surface and the canvas, without SDL_ttf, so other threads
    // may render their text meanwhile.
    lock.unlock();
    if (!argb)
        return 0;
    int sx = static_cast<int>(std::lround(x * scale));
    float blockWidth = style.wrapWidth > 0 ? style.wrapWidth * scale : static_cast<float>(argb->w);
    if (style.align == Align::Center)
        sx -= static_cast<int>(blockWidth / 2);
    else if (style.align == Align::Right)
        sx -= static_cast<int>(blockWidth);
    // A wrapped surface can be narrower than its block, so the spare room is added back. Centred
    // on 500 with a block of 400 and a surface of 300, sx goes to 300 and then 350, and the text
    // spans 350 to 650.
    if (style.wrapWidth > 0 && style.align != Align::Left)
        sx += static_cast<int>(style.align == Align::Center ? (blockWidth - argb->w) / 2 : blockWidth - argb->w);
    int sy = static_cast<int>(std::lround(y * scale));
    SDL_LockSurface(argb);
    const auto* pixels = static_cast<const uint32_t*>(argb->pixels);
    // SDL gives the pitch in bytes, and the converted format has four per pixel.
    int pitch = argb->pitch / 4;
    if (style.shadow) {
        // The shadow goes first so that the text covers it. Size 36 at scale 2 moves it by 4
        // samples, and small text by at least 1.
        int off = std::max(1, static_cast<int>(style.size * scale / 18));
        canvas.BlendSamples(pixels, argb->w, argb->h, pitch, sx + off, sy + off, {0, 0, 0, 0.55f * style.color.a});
    }
    canvas.BlendSamples(pixels, argb->w, argb->h, pitch, sx, sy, style.color);
    SDL_UnlockSurface(argb);
    float height = static_cast<float>(argb->h) / scale;
    SDL_FreeSurface(argb);
    return height;
}

} // namespace zeko::demo

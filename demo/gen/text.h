#pragma once
// Text on a canvas with SDL_ttf and the Debian DejaVu fonts.
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "canvas.h"
#include "engine/result.h"

typedef struct _TTF_Font TTF_Font;

namespace zeko::demo {

enum class Face { Sans, SansBold, Serif, SerifBold, SerifItalic, Condensed };
enum class Align { Left, Center, Right };

// Safe to share between threads.
class Fonts {
public:
    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();

    // Opens TTF and checks that every face's file is present.
    Result<void> Open();
    TTF_Font* Get(Face face, int pixelSize);
    // Width of a single line in output pixels.
    float Measure(Face face, float size, const std::string& text);

private:
    std::map<Face, std::string> m_paths;
    std::map<std::pair<Face, int>, TTF_Font*> m_open;
    std::recursive_mutex m_mutex;
};

struct TextStyle {
    Face face = Face::Sans;
    float size = 24;
    Color color{1, 1, 1, 1};
    Align align = Align::Left;
    float wrapWidth = 0; // 0: one line
    bool shadow = false;
};

// Draws text with its top edge at y; x is the left edge, the centre or the right edge by alignment.
// Returns the height of the drawn block in output pixels.
float DrawText(Canvas& canvas, Fonts& fonts, const std::string& text, float x, float y, const TextStyle& style);

} // namespace zeko::demo

/*
 * Breaks styled runs into lines and places every piece in pixels. The runs are first cut into
 * word, space and newline atoms; the breaker then fills one open line at a time, holding spaces
 * back until the next word shows whether they stay or become the break. Afterwards each line takes
 * its height and common baseline from its fonts, and its pieces are set side by side. The
 * breaker's width function serves both the fitting and the placement, so the two agree.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace zeko::platform {
namespace {

struct Atom {
    enum class Kind { Word, Space, Newline };
    Kind kind = Kind::Word;
    int run = 0;
    std::string text;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Atoms never span runs: a word whose style changes midway becomes neighbouring Word atoms, which
// Break joins again. Each '\n' stays an atom of its own, so "\n\n" keeps its empty line, and '\r'
// is dropped so that "\r\n" counts as one break.
std::vector<Atom> SplitAtoms(const std::vector<TextRun>& runs) {
    std::vector<Atom> atoms;
    for (int r = 0; r < int(runs.size()); ++r) {
        for (char c : runs[size_t(r)].text) {
            if (c == '\r') continue;
            Atom::Kind kind = c == '\n' ? Atom::Kind::Newline : IsSpace(c) ? Atom::Kind::Space : Atom::Kind::Word;
            bool extends = kind != Atom::Kind::Newline && !atoms.empty() && atoms.back().kind == kind && atoms.back().run == r;
            if (extends) {
                atoms.back().text += c;
            } else {
                atoms.push_back({kind, r, std::string(1, c)});
            }
        }
    }
    return atoms;
}

// Bytes of the UTF-8 code point starting at text[i].
std::size_t CodePointLength(const std::string& text, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A stray byte
    // counts as 1 and a cut-off sequence ends with the text, so the caller moves on by at least
    // one byte and never reads past the end.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size() - i);
}

struct Piece {
    int run = 0;
    std::string text;
};

// One line while it is being filled: pieces merged per run, and whether it shows a character yet.
struct Line {
    std::vector<Piece> pieces;
    bool hasWord = false;

    void Append(int run, const std::string& text) {
        // Joining text of the same run lets the font measure it as one string, the way it is later
        // rendered, instead of adding up widths of fragments.
        if (!pieces.empty() && pieces.back().run == run) {
            pieces.back().text += text;
        } else {
            pieces.push_back({run, text});
        }
    }
    void Append(const std::vector<Atom>& atoms) {
        for (const Atom& a : atoms) Append(a.run, a.text);
    }
};

class Breaker {
public:
    Breaker(const std::vector<TextRun>& runs, RunFonts& fonts, int wrapWidth) : m_wrap(wrapWidth) {
        // One font per run, in run order, so that Piece::run indexes this list as well.
        for (const TextRun& run : runs) m_fonts.push_back(fonts.FontFor(run));
    }

    std::vector<Line> Break(const std::vector<Atom>& atoms) {
        std::vector<Atom> spaces;
        for (std::size_t i = 0; i < atoms.size();) {
            const Atom& atom = atoms[i];
            if (atom.kind == Atom::Kind::Newline) {
                // Spaces still held back at a line break are dropped, so they add nothing to the
                // line's width.
                Finish();
                spaces.clear();
                ++i;
                continue;
            }
            if (atom.kind == Atom::Kind::Space) {
                spaces.push_back(atom);
                ++i;
                continue;
            }
            std::vector<Atom> word;
            // Takes all adjoining Word atoms, so a change of style inside a word is no place to
            // break.
            for (; i < atoms.size() && atoms[i].kind == Atom::Kind::Word; ++i) word.push_back(atoms[i]);
            PlaceWord(spaces, word);
            spaces.clear();
        }
        // Closes the last line even when it is empty: "a\n" gives two lines, the second without
        // pieces.
        Finish();
        return std::move(m_lines);
    }

    int Width(const Piece& piece) const {
        TTF_Font* font = m_fonts[size_t(piece.run)];
        int w = 0;
        // A run without a font keeps width 0, and so never causes a break itself.
        if (font && !piece.text.empty()) TTF_SizeUTF8(font, piece.text.c_str(), &w, nullptr);
        return w;
    }

private:
    int Width(const Line& line) const {
        int w = 0;
        for (const Piece& p : line.pieces) w += Width(p);
        return w;
    }
    bool Fits(const Line& line) const { return m_wrap <= 0 || Width(line) <= m_wrap; }

    // Tries the word on the open line with the spaces before it, then without them on a new line,
    // and at last splits it by characters. If the open line has no word yet, no new line is
    // started, as that would only leave a blank line above.
    void PlaceWord(const std::vector<Atom>& spaces, const std::vector<Atom>& word) {
        Line candidate = m_line;
        candidate.Append(spaces);
        candidate.Append(word);
        if (Fits(candidate)) {
            m_line = std::move(candidate);
            m_line.hasWord = true;
            return;
        }
        if (m_line.hasWord) {
            Finish();  // the spaces before the word are the break and vanish
        } else {
            m_line.Append(spaces);  // leading spaces of a paragraph stay
        }
        candidate = m_line;
        candidate.Append(word);
        if (Fits(candidate)) {
            m_line = std::move(candidate);
            m_line.hasWord = true;
            return;
        }
        PlaceByCharacters(word);
    }

    // A word wider than a whole line: as many characters per line as fit, at least one.
    void PlaceByCharacters(const std::vector<Atom>& word) {
        for (const Atom& atom : word) {
            for (std::size_t i = 0; i < atom.text.size();) {
                std::size_t n = CodePointLength(atom.text, i);
                std::string cp = atom.text.substr(i, n);
                Line candidate = m_line;
                candidate.Append(atom.run, cp);
                // The hasWord test lets the first character in even when it is too wide; otherwise
                // a very narrow wrap would add empty lines. With 10-pixel characters and a wrap of
                // 25, "abcde" becomes "ab", "cd" and "e", and the line with "e" stays open for the
                // next word.
                if (m_line.hasWord && !Fits(candidate)) {
                    Finish();
                    candidate = Line{};
                    candidate.Append(atom.run, cp);
                }
                m_line = std::move(candidate);
                m_line.hasWord = true;
                i += n;
            }
        }
    }

    void Finish() {
        m_lines.push_back(std::move(m_line));
        // A moved-from line has no dependable content, so it is reset before the next word.
        m_line = Line{};
    }

    int m_wrap;
    std::vector<TTF_Font*> m_fonts;
    Line m_line;
    std::vector<Line> m_lines;
};

} // namespace

TextLayout LayOutText(const std::vector<TextRun>& runs, RunFonts& fonts, int wrapWidth, float lineSpacing) {
    TextLayout layout;
    if (runs.empty()) return layout;

    Breaker breaker(runs, fonts, wrapWidth);
    std::vector<Line> lines = breaker.Break(SplitAtoms(runs));
    // An unstyled run yields the text's own font, which gives empty lines their height.
    TTF_Font* baseFont = fonts.FontFor(TextRun{});
    // A negative spacing counts as 0, so no line starts above the one before it.
    lineSpacing = std::max(0.0f, lineSpacing);

    int top = 0;
    for (const Line& line : lines) {
        LaidOutLine out;
        out.top = top;
        int ascent = 0;
        // The largest ascent must be known before any segment is placed, hence two passes over the
        // pieces.
        for (const Piece& piece : line.pieces) {
            TTF_Font* font = fonts.FontFor(runs[size_t(piece.run)]);
            if (!font) continue;
            ascent = std::max(ascent, TTF_FontAscent(font));
            out.height = std::max(out.height, TTF_FontLineSkip(font));
        }
        if (line.pieces.empty() && baseFont) {
            ascent = TTF_FontAscent(baseFont);
            out.height = TTF_FontLineSkip(baseFont);
        }
        for (const Piece& piece : line.pieces) {
            const TextRun& run = runs[size_t(piece.run)];
            TTF_Font* font = fonts.FontFor(run);
            LaidOutSegment segment;
            segment.text = piece.text;
            segment.font = font;
            segment.color = run.color;
            segment.x = out.width;
            // With ascents of 30 and 20 on one line, the smaller text starts 10 pixels lower and
            // both share a baseline.
            segment.y = top + (font ? ascent - TTF_FontAscent(font) : 0);
            segment.width = breaker.Width(piece);
            out.width += segment.width;
            if (font) out.segments.push_back(std::move(segment));
        }
        layout.width = std::max(layout.width, out.width);
        // The maximum matters when spacing is tight: after a 40-pixel line at spacing 0.5, a
        // 10-pixel line ends at 30, above the bottom of the first.
        layout.height = std::max(layout.height, top + out.height);
        // Spacing changes the step to the next line, not the line's own height: 40 pixels at 1.5
        // puts the next top 60 lower.
        top += int(std::lround(float(out.height) * lineSpacing));
        layout.lines.push_back(std::move(out));
    }
    return layout;
}

} // namespace zeko::platform
